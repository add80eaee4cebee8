#pragma once

#include <QObject>
#ifndef Q_MOC_RUN // moc cannot read the concepts header
#include <concepts>
#include <utility>
#endif

// The signal half of a value notifier; moc cannot handle the template below.
class ValueNotifierBase : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void changed();
};

#ifndef Q_MOC_RUN
// Holds one value and tells its listeners when a different value is set.
template <std::equality_comparable T> class ValueNotifier final : public ValueNotifierBase
{
public:
    explicit ValueNotifier(T initial = T(), QObject *parent = nullptr)
        : ValueNotifierBase(parent)
        , m_value(std::move(initial))
    { }

    const T &value() const { return m_value; }
    void setValue(T value)
    {
        if (value == m_value)
            return;
        m_value = std::move(value);
        Q_EMIT changed();
    }

private:
    T m_value;
};
#endif
