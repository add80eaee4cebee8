#pragma once

#include <QColor>
#include <QFont>

class QLabel;
class QWidget;

// The sign-in kit's palette. Every value follows the dark-mode flag at the time it is read.
namespace AuthColors {
inline constexpr QRgb primary = 0xFF0066FF; // both modes
QColor selectedFill();
QColor muted();
QColor disabledBg();
QColor error();
QColor errorBorder();
QColor hint();
QColor success();
QColor link();
QColor label();
QColor fieldBorder();
QColor secondary();
QColor titleColor(); // white or #0F172A
QColor fieldFill(); // #0F172A or white
QColor emptyBorder(); // #334155 or #CBD5E1
QColor withAlpha(QRgb color, double alpha);
} // namespace AuthColors

// The kit's text styles.
namespace AuthText {
QFont title(); // 30, 800, spacing -0.8
QFont subtitle(); // 15, regular
QFont label(); // 13, 600
} // namespace AuthText

// Code points of the Material icon font that the account screens draw.
namespace AuthIcons {
inline constexpr char16_t accountCircle = 0xe853;
inline constexpr char16_t arrowDropDown = 0xe5c5;
inline constexpr char16_t arrowForward = 0xe5c8;
inline constexpr char16_t check = 0xe5ca;
inline constexpr char16_t checkCircle = 0xe86c;
inline constexpr char16_t chevronLeft = 0xe5cb;
inline constexpr char16_t errorOutline = 0xe001;
inline constexpr char16_t lock = 0xe897;
inline constexpr char16_t menuBook = 0xea19;
inline constexpr char16_t person = 0xe7fd;
inline constexpr char16_t phone = 0xe0cd;
inline constexpr char16_t psychology = 0xea4a;
inline constexpr char16_t refresh = 0xe5d5;
inline constexpr char16_t shield = 0xe9e0;
inline constexpr char16_t target = 0xe8e1;
inline constexpr char16_t timer = 0xe425;
inline constexpr char16_t visibility = 0xe8f4;
inline constexpr char16_t visibilityOff = 0xe8f5;
} // namespace AuthIcons

// A plain-text label (outside text never renders as rich text) in a font and colour.
QLabel *authLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent = nullptr);
void setLabelColor(QLabel *label, const QColor &color);
// Reads the widget's new message out at once, as a live region does.
void announceLive(QWidget *widget);
