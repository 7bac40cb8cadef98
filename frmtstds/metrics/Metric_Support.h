#pragma once
// Which model computes each noise metric the case editor offers, and the words the models read a
// metric by. The editor's table of what each model computes (its check, the run's refusal of a
// metric a model does not compute, the Run page), the editor's deck writers and the models' own
// reading of their metric text all take them from here.
//
// The models read words by their beginnings, so a model runs some texts the table does not list:
// Tessam any text that begins with "LEQ", "NA", "TA", "PA", "SEL" or "ALM" (an "NA" text by its level
// name from column 6), Rivvel any deck word or argument that begins with one of its words. Those
// texts keep running; the editor writes only the words below.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

// The models that compute metrics, one bit each: the bits of the case editor's model ids.
enum Metric_Model : uint32_t {
    Metric_Model_Tessam = 1,
    Metric_Model_Rivvel = 2,
    Metric_Model_Kaldo = 4,
    Metric_Model_Orvat = 8,
    Metric_Model_Brisan = 16,
};

// The words of the airfield model Tessam's 9-character metric text (the run file's columns 46-54).
namespace Metric_TessamWords {
// Metrics named by the whole text.
inline constexpr std::string_view DNL = "DNL";
inline constexpr std::string_view CNEL = "CNEL";
inline constexpr std::string_view NEF = "NEF";
inline constexpr std::string_view WECPNL = "WECPNL";
// Metrics named by the text's beginning: the equivalent level (two digits of hours follow), the
// number above and the time above (three digits of threshold follow), the probability of
// awakening, and the single-event metrics of one profile.
inline constexpr std::string_view LEQ = "LEQ";
inline constexpr std::string_view NA = "NA";
inline constexpr std::string_view TA = "TA";
inline constexpr std::string_view PA = "PA";
inline constexpr std::string_view SEL = "SEL";
inline constexpr std::string_view ALM = "ALM";
// The level a number-above or time-above metric counts, named from this column (counted from 1).
inline constexpr size_t LevelColumn = 6;
inline constexpr std::string_view LevelSEL = "SEL";
inline constexpr std::string_view LevelALM = "ALM";
inline constexpr std::string_view LevelEPNL = "EPNL";
inline constexpr std::string_view LevelPNLT = "PNLT";
} // namespace Metric_TessamWords

// The words of the route model Rivvel's metric: the deck's "Noise Metric =" word (5 characters)
// and the program's metric argument, both read by their beginnings.
namespace Metric_RivvelWords {
inline constexpr std::string_view LDN = "LDN";
inline constexpr std::string_view LDNMR = "LDNMR";
inline constexpr std::string_view CNEL = "CNEL";
inline constexpr std::string_view CNELR = "CNELR";
inline constexpr std::string_view LEQ = "LEQ";
inline constexpr std::string_view LMAX = "LMAX";
inline constexpr std::string_view SEL = "SEL";
inline constexpr std::string_view SELR = "SELR";
inline constexpr std::string_view SELU = "SELU";
// The words a metric argument may begin with.
inline constexpr std::string_view All[] = {SEL, LEQ, LDN, LMAX, CNEL, SELR, SELU, LDNMR, CNELR};
} // namespace Metric_RivvelWords

// One metric the editor offers: the models that compute it, and the word the editor writes into
// Rivvel's deck for it (empty when Rivvel does not compute it).
struct Metric_Support {
    uint32_t Models;
    std::string_view RivvelWord;
};

namespace Metric_Supports {

inline constexpr uint32_t Tessam = Metric_Model_Tessam, Rivvel = Metric_Model_Rivvel,
                          Kaldo = Metric_Model_Kaldo, Orvat = Metric_Model_Orvat,
                          Brisan = Metric_Model_Brisan;

// By the suite's metric number (TESSAM_NoiseMetricType).
inline constexpr Metric_Support ByMetric[] = {
    {Tessam | Rivvel | Kaldo | Orvat, Metric_RivvelWords::LDN},  // DNL
    {Tessam | Rivvel | Kaldo | Orvat, Metric_RivvelWords::CNEL}, // CNEL
    {Rivvel | Kaldo, Metric_RivvelWords::LEQ},                   // LEQ24
    {Tessam | Kaldo | Orvat, {}},                                // NEF
    {Tessam | Kaldo | Orvat, {}},                                // WECPNL
    {Rivvel, Metric_RivvelWords::CNELR},                         // CNELR
    {Rivvel, Metric_RivvelWords::LDNMR},                         // LDNMR
    {Rivvel, Metric_RivvelWords::LMAX},                          // LMAX
    {Rivvel, Metric_RivvelWords::SEL},                           // SEL (all ops)
    {Rivvel, Metric_RivvelWords::SELR},                          // SELR
    {Orvat, {}},                                                 // AMAX
    {Tessam | Orvat, {}},                                        // NASEL
    {Tessam | Orvat, {}},                                        // NAALM
    {Orvat, {}},                                                 // NAPNLT
    {0, {}},                                                     // TA
    {Tessam | Orvat, {}},                                        // PA
    {Tessam | Orvat, {}},                                        // TAALM
    {Tessam | Orvat, {}},                                        // LEQ
    {Tessam | Orvat, {}},                                        // SEL
    {Tessam | Orvat, {}},                                        // ALM
    {Rivvel, Metric_RivvelWords::SELU},                          // SELU
    {Orvat, {}},                                                 // LEQA
    {Orvat, {}},                                                 // SELA
    {Brisan, {}},                                                // CDNL
    {Brisan, {}},                                                // Peak
};

inline constexpr size_t Count = std::size(ByMetric);

// A metric Rivvel computes has a deck word, and only such a metric.
static_assert([] {
    for (const Metric_Support &s : ByMetric)
        if (((s.Models & Rivvel) != 0) == s.RivvelWord.empty())
            return false;
    return true;
}());

} // namespace Metric_Supports
