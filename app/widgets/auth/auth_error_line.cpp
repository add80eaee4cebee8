/*
 * Passes the error icon and colour to the shared message row.
 */
#include "auth_error_line.h"

#include "auth_style.h"

AuthErrorLine::AuthErrorLine(QWidget *parent)
    : AuthMessageRow(AuthIcons::errorOutline, 14, AuthColors::error(), parent)
{ }
