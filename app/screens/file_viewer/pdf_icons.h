#pragma once

// Code points of the Material icon font that only the PDF viewer draws.
namespace PdfIcons {
inline constexpr char16_t findInPage = 0xe880;
inline constexpr char16_t key = 0xe73c;
inline constexpr char16_t lock = 0xe897;
inline constexpr char16_t lockOpen = 0xe898;
inline constexpr char16_t arrowUpward = 0xe5d8;
inline constexpr char16_t arrowDownward = 0xe5db;
inline constexpr char16_t arrowForward = 0xe5c8;
} // namespace PdfIcons
