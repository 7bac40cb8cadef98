#pragma once
// Constants of the platform the suite runs on. Programs here have no file-name suffix, so every
// place that forms a program's file name from its base name ("X.exe" on Windows) appends
// W32SI_ExeSuffix; folder names are joined with W32SI_PathSeparator. Readers of paths accept both
// '/' and '\\' (W32SI_IsPathSeparator); writers use the separator.

inline constexpr const char W32SI_ExeSuffix[] = "";
inline constexpr char W32SI_PathSeparator = '/';
inline constexpr const char W32SI_PathSeparatorString[] = "/";
// The separator of folder lists such as a search path ("a;b;c").
inline constexpr char W32SI_PathListSeparator = ';';

constexpr bool W32SI_IsPathSeparator(char c) {
    return c == '/' || c == '\\';
}
