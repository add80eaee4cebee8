#include "text_contrast.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

constexpr double leastContrast = 3.0;
// Smaller than this, a box shows too few pixels of a text to tell its strokes.
constexpr int leastSide = 6;

double channelLuminance(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QRgb colour)
{
    return 0.2126 * channelLuminance(qRed(colour)) + 0.7152 * channelLuminance(qGreen(colour))
        + 0.0722 * channelLuminance(qBlue(colour));
}

bool readable(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

// The text a widget shows, or none when it is not measured.
QString shownText(const QWidget &widget)
{
    if (auto *label = qobject_cast<const QLabel *>(&widget))
        return label->text();
    if (auto *edit = qobject_cast<const QLineEdit *>(&widget))
        return edit->echoMode() == QLineEdit::Normal ? edit->text() : QString();
    if (auto *edit = qobject_cast<const QTextEdit *>(&widget))
        return edit->toPlainText();
    if (auto *edit = qobject_cast<const QPlainTextEdit *>(&widget))
        return edit->toPlainText();
    const QVariant text = widget.property("text");
    return text.typeId() == QMetaType::QString ? text.toString() : QString();
}

// The part of the widget's box that its ancestors up to `root` leave in view, in root coordinates.
QRect boxInView(const QWidget &widget, QWidget &root)
{
    // The root's own ancestors lie outside the picture: a root inside a window is not cut by them.
    if (&widget == &root)
        return root.rect();
    QRect box(widget.mapTo(&root, QPoint(0, 0)), widget.size());
    for (const QWidget *up = widget.parentWidget(); up && up != &root; up = up->parentWidget())
        box &= QRect(up->mapTo(&root, QPoint(0, 0)), up->size());
    return box & root.rect();
}

// Whether an ancestor up to `root` dims the widget on purpose, as a step not reached yet.
bool dimmed(const QWidget &widget, const QWidget &root)
{
    for (const QWidget *at = &widget; at && at != &root; at = at->parentWidget()) {
        const auto *effect = qobject_cast<const QGraphicsOpacityEffect *>(at->graphicsEffect());
        if (effect && effect->isEnabled() && effect->opacity() < 1)
            return true;
    }
    return false;
}

// Whether what lies on top at the box's middle is the widget, one of its children or, for a
// widget that lets clicks through, one of its ancestors.
bool onTop(const QWidget &widget, QWidget &root, const QRect &box)
{
    const QWidget *top = root.childAt(box.center());
    if (!top)
        return widget.parentWidget() == &root || &widget == &root;
    return top == &widget || widget.isAncestorOf(top) || top->isAncestorOf(&widget);
}

FaintText measure(const QImage &picture, const QRect &box)
{
    QHash<QRgb, int> counts;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            ++counts[picture.pixel(x, y) | 0xFF000000];
    FaintText found;
    int commonest = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > commonest) {
            commonest = it.value();
            found.behind = it.key();
        }
    }
    found.stroke = found.behind;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double ratio = contrastRatio(it.key(), found.behind);
        if (ratio > found.ratio) {
            found.ratio = ratio;
            found.stroke = it.key();
        }
    }
    return found;
}

} // namespace

double contrastRatio(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QList<FaintText> faintTexts(QWidget &root)
{
    return faintTexts(root, root.grab().toImage());
}

QList<FaintText> faintTexts(QWidget &root, const QImage &picture)
{
    QList<FaintText> faint = measuredTexts(root, picture);
    faint.removeIf([](const FaintText &text) { return !isFaint(text); });
    return faint;
}

bool isFaint(const FaintText &text)
{
    return text.ratio < leastContrast;
}

QList<FaintText> measuredTexts(QWidget &root, const QImage &grabbed)
{
    const QImage picture = grabbed.convertToFormat(QImage::Format_RGB32);
    const qreal ratio = picture.devicePixelRatio();
    QList<FaintText> measured;
    QList<QWidget *> widgets = root.findChildren<QWidget *>();
    widgets.prepend(&root);
    for (QWidget *widget : std::as_const(widgets)) {
        if (!widget->isVisibleTo(&root) || !widget->isEnabled() || dimmed(*widget, root))
            continue;
        const QString text = shownText(*widget);
        if (!readable(text))
            continue;
        QWidget *area = widget;
        if (auto *scrolled = qobject_cast<QAbstractScrollArea *>(widget))
            area = scrolled->viewport();
        const QRect box = boxInView(*area, root);
        if (box.width() < leastSide || box.height() < leastSide || !onTop(*area, root, box))
            continue;
        // A widget scrolled nearly out of view, such as the next chip of a row at its edge, shows
        // its padding there rather than its text.
        if (box.width() * 3 < area->width() || box.height() * 3 < area->height())
            continue;
        const QRect pixels(QRectF(QPointF(box.topLeft()) * ratio, QSizeF(box.size()) * ratio).toAlignedRect());
        FaintText found = measure(picture, pixels & picture.rect());
        found.where = QString::fromLatin1(widget->metaObject()->className()) + u' ' + widget->objectName();
        found.text = text;
        measured.append(found);
    }
    return measured;
}

std::string faintTextMessage(const QString &name, const FaintText &text)
{
    return name.toStdString() + ": " + text.where.toStdString() + " \"" + text.text.toStdString() + "\" is #"
        + QString::number(text.stroke & 0xFFFFFF, 16).toStdString() + " on #"
        + QString::number(text.behind & 0xFFFFFF, 16).toStdString() + ", contrast "
        + QString::number(text.ratio, 'f', 2).toStdString();
}

void expectReadableTexts(QWidget &root, const QString &name)
{
    expectReadableTexts(root, root.grab().toImage(), name);
}

void expectReadableTexts(QWidget &root, const QImage &picture, const QString &name)
{
    for (const FaintText &text : faintTexts(root, picture))
        ADD_FAILURE() << faintTextMessage(name, text);
}
