#pragma once

#include "brain_fixture.h"
#include "navigation/navigator.h"

#include <memory>
#include <QAbstractButton>
#include <QWidget>

// The state object with a shown window whose navigator holds an empty home page; the campaign
// games open on it through their level maps.
class CampaignFixture : public BrainFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    static void settle();
    template <typename T = QWidget> T *find(const QString &key) const { return navigator->findChild<T *>(key); }
    // The text of a label, button or chip; a marker when the key is missing or shows nothing.
    QString textOf(const QString &key) const;
    void press(const QString &key) const;
    // Any visible label under the navigator showing exactly this text.
    bool showsLabel(const QString &text) const;
    // Moves the manual clock in steps, so every timer due on the way fires in order.
    void advance(qint64 ms, qint64 step = 50);

    std::unique_ptr<QWidget> window;
    Navigator *navigator = nullptr;
};
