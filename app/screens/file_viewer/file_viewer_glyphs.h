#pragma once

// Code points of the Material icon font that the file viewers draw.
namespace FileViewerGlyph {
inline constexpr char16_t arrowBack = 0xe5c4;
inline constexpr char16_t share = 0xe80d;
inline constexpr char16_t moreVert = 0xe5d4;
inline constexpr char16_t openInNew = 0xe89e;
inline constexpr char16_t info = 0xe88e;
inline constexpr char16_t searchOff = 0xea76;
inline constexpr char16_t brokenImage = 0xe3ad;
inline constexpr char16_t description = 0xe873;
inline constexpr char16_t error = 0xe000;
inline constexpr char16_t noteAdd = 0xe89c;
} // namespace FileViewerGlyph
