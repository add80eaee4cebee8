/*
 * Builds a blocked-site page with inline styles and no outside resources, naming the domain in its
 * title and heading.
 */
#include "platform/desktop/blocked_page.h"

using namespace Qt::StringLiterals;

QByteArray blockedPage(const QString &domain)
{
    // Escaped once for both insertions, so a domain containing < or & shows as text instead of
    // becoming markup.
    const QString name = domain.toHtmlEscaped();
    QString page;
    page += u"<!doctype html><meta charset=\"utf-8\"><title>"_s + name + u" is blocked</title>\n"_s;
    page += u"<body style=\"font-family:system-ui,sans-serif;background:#0b0f19;color:#e2e8f0;display:grid;"
            "place-items:center;height:100vh;margin:0\">\n"_s;
    page += u"<div style=\"text-align:center\"><h1 style=\"font-size:22px\">"_s + name + u" is blocked</h1>\n"_s;
    page += u"<p style=\"color:#94a3b8\">Stellwick blocks it during your vorez session. It opens again when the "
            "session ends.</p></div>"_s;
    return page.toUtf8();
}
