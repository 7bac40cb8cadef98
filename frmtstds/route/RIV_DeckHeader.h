#pragma once
// The two name lines of the route model's input deck header: the case's and the site's name, each
// after its key, from one column on. The editor's deck writer writes them, the model reads the
// names over the width it echoes, and the editor's import of the deck takes them back, so that a
// deck the editor wrote opens with the names the case held.

#include <string_view>

namespace RIV_DeckHeader {

inline constexpr std::string_view CaseNameKey = "#  Dravik Case Name =";
inline constexpr std::string_view SiteNameKey = "#  Dravik Site Name =";
// The column (from 1) where a name begins, blanks filling the line after its key, and the width
// the model reads.
inline constexpr int NameColumn = 24;
inline constexpr int NameWidth = 80;

static_assert(CaseNameKey.size() < NameColumn - 1 && SiteNameKey.size() < NameColumn - 1,
              "a blank stands between a key and its name");

} // namespace RIV_DeckHeader
