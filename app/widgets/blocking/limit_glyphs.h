#pragma once

// Code points of the Material icon font that only the limit and session-app views draw; kept
// apart so that adding one does not rebuild every view.
namespace LimitGlyphs {
inline constexpr char16_t alarm = 0xe855;
inline constexpr char16_t hourglass = 0xe88b;
inline constexpr char16_t remove = 0xe15b;
inline constexpr char16_t moon = 0xef44;
inline constexpr char16_t error = 0xe000;
inline constexpr char16_t edit = 0xe3c9;
inline constexpr char16_t deleteBin = 0xe872;
inline constexpr char16_t calendar = 0xe935;
inline constexpr char16_t swap = 0xe8d4;
inline constexpr char16_t addCircle = 0xe148;
inline constexpr char16_t pause = 0xe034;
} // namespace LimitGlyphs
