#pragma once
// The plotter's version, as its metrics give it and its main window's title shows it
// ("Lumara 4.975").

inline constexpr char LumaraVersion[] = "4.975";
