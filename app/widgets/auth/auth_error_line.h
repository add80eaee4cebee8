#pragma once

#include "auth_message_row.h"

// An error icon and a message in the kit's error colour, without a box (under the code boxes).
class AuthErrorLine final : public AuthMessageRow
{
    Q_OBJECT

public:
    explicit AuthErrorLine(QWidget *parent = nullptr);
};
