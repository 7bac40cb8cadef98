#pragma once
// The weather on the aircraft and profile lines of the preprocessors' input decks: whole degrees
// Fahrenheit and whole percent. In these decks a value below the lowest a program takes stands for
// "not given" (a blank field reads as 0): the program computes with the standard day's value in its
// place. The preprocessors read the decks by these limits, and the case editor refuses to write a
// deck whose weather lies below them, so that no value of a case is replaced without a word.

// The standard day, in the decks' units.
inline constexpr int Zephal_StandardDayTemperatureF = 59;
inline constexpr int Zephal_StandardDayHumidityPercent = 70;

// The lowest values a program takes as written.
struct Zephal_DeckWeatherLimits {
    // Below it: the standard day's temperature (and, for the route build, its humidity too).
    int LowestTemperatureF;
    // Below it: the standard day's humidity.
    int LowestHumidityPercent;
    constexpr bool TakesAsWritten(long long temperatureF, long long humidityPercent) const {
        return temperatureF >= LowestTemperatureF && humidityPercent >= LowestHumidityPercent;
    }
};

// Zephal10, the flight preprocessor of the airfield model.
inline constexpr Zephal_DeckWeatherLimits Zephal_FlightDeckWeather{1, 1};
// Zephal10R, the route build: the humidity is taken as written, 0 % too, once a temperature is
// given.
inline constexpr Zephal_DeckWeatherLimits Zephal_RouteDeckWeather{1, 0};
// Zephal11, the static preprocessor.
inline constexpr Zephal_DeckWeatherLimits Zephal_StaticDeckWeather{1, 1};
