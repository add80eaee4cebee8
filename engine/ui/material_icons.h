/*
 * Gives names to glyphs of the icon font and declares the function that paints one of them. The
 * values are characters, not images: a caller passes one to paint, which draws it as text, so an
 * icon takes whatever size and colour the call asks for. They mean something only in that font, so
 * the same character in the text font would not show the icon.
 */
#pragma once

#include <QColor>
#include <QRectF>

// A declaration is enough here, as paint takes the painter by reference; callers that use the
// painter include its header themselves.
class QPainter;

// Code points of the Material icon font that the program draws.
namespace MaterialIcons {
// The constants are sorted by name. Their values lie in Unicode's private use area, U+E000 to
// U+F8FF, so each fits in one char16_t and needs no surrogate pair.
inline constexpr char16_t add = 0xe145;
inline constexpr char16_t apps = 0xe5c3;
inline constexpr char16_t arrowBack = 0xe5c4;
inline constexpr char16_t arrowDropDown = 0xe5c5;
inline constexpr char16_t autoAwesome = 0xe65f;
inline constexpr char16_t barChart = 0xe26b;
inline constexpr char16_t block = 0xe14b;
inline constexpr char16_t bolt = 0xea0b;
inline constexpr char16_t call = 0xe0b0;
inline constexpr char16_t cancel = 0xe5c9;
inline constexpr char16_t chatBubble = 0xe0ca;
inline constexpr char16_t check = 0xe5ca;
inline constexpr char16_t checkCircle = 0xe86c;
inline constexpr char16_t chevronLeft = 0xe5cb;
inline constexpr char16_t chevronRight = 0xe5cc;
inline constexpr char16_t close = 0xe5cd;
inline constexpr char16_t emojiEvents = 0xea23;
inline constexpr char16_t forum = 0xe0bf;
inline constexpr char16_t info = 0xe88e;
inline constexpr char16_t keyboardReturn = 0xe31b;
inline constexpr char16_t localCafe = 0xe541;
inline constexpr char16_t localFireDepartment = 0xef55;
inline constexpr char16_t lock = 0xe897;
inline constexpr char16_t lockClock = 0xef57;
inline constexpr char16_t menuBook = 0xea19;
inline constexpr char16_t musicNote = 0xe405;
inline constexpr char16_t newspaper = 0xeb81;
inline constexpr char16_t notes = 0xe26c;
inline constexpr char16_t openInNew = 0xe89e;
inline constexpr char16_t payments = 0xef63;
inline constexpr char16_t phone = 0xe0cd;
inline constexpr char16_t pictureInPicture = 0xe8aa;
inline constexpr char16_t playArrow = 0xe037;
inline constexpr char16_t playCircle = 0xe1c4;
inline constexpr char16_t psychology = 0xea4a;
// The bare word public is a C++ keyword and cannot name a constant.
inline constexpr char16_t publicGlobe = 0xe80b;
inline constexpr char16_t radioButtonUnchecked = 0xe836;
inline constexpr char16_t schedule = 0xe8b5;
inline constexpr char16_t search = 0xe8b6;
inline constexpr char16_t selfImprovement = 0xea78;
inline constexpr char16_t settings = 0xe8b8;
inline constexpr char16_t shield = 0xe9e0;
inline constexpr char16_t shoppingBag = 0xf1cc;
inline constexpr char16_t sportsEsports = 0xea28;
inline constexpr char16_t stickyNote = 0xf1fc;
inline constexpr char16_t stop = 0xe047;
inline constexpr char16_t timer = 0xe425;
inline constexpr char16_t tune = 0xe429;
inline constexpr char16_t undo = 0xe166;

// Paints one icon of the given size centred in the rectangle.
void paint(QPainter &painter, const QRectF &rect, char16_t icon, double size, const QColor &color);
} // namespace MaterialIcons
