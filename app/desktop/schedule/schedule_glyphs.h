#pragma once

// Material icon code points of the schedule page that no other page uses.
namespace ScheduleGlyphs {
inline constexpr char16_t edit = 0xe3c9;
inline constexpr char16_t moreVert = 0xe5d4;
inline constexpr char16_t hourglass = 0xe88b;
inline constexpr char16_t calendar = 0xebcc;
inline constexpr char16_t remove = 0xe872;
} // namespace ScheduleGlyphs
