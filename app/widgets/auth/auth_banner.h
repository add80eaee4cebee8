#pragma once

#include "auth_message_row.h"

// An error or information message in a tinted, outlined box.
class AuthBanner final : public AuthMessageRow
{
    Q_OBJECT

public:
    explicit AuthBanner(bool isError, QWidget *parent = nullptr);

    bool isError() const { return m_isError; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_isError;
};
