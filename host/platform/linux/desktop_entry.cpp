/*
 * Reads the main group of a .desktop file into key and value pairs, and converts between Exec
 * lines and argument lists. Loading undoes the string escapes, so splitExec expects a value that
 * has been through load and deals only with quotes and field codes. quoteExecArgument goes the
 * other way and applies both layers, ready to be written to a file.
 */
#include "desktop_entry.h"

#include <QFile>

namespace {

// The escapes of a string value: \s \n \t \r \\.
QString unescapeValue(const QString &raw)
{
    QString value;
    value.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (c != u'\\' || i + 1 == raw.size()) {
            value.append(c);
            continue;
        }
        const QChar next = raw.at(++i);
        switch (next.unicode()) {
        case u's':
            value.append(u' ');
            break;
        case u'n':
            value.append(u'\n');
            break;
        case u't':
            value.append(u'\t');
            break;
        case u'r':
            value.append(u'\r');
            break;
        case u'\\':
            value.append(u'\\');
            break;
        default:
            // An unknown escape keeps its backslash, so later steps still see both characters.
            value.append(c).append(next);
            break;
        }
    }
    return value;
}

bool isFieldCode(QChar c)
{
    return QStringView(u"fFuUickdDnNvm").contains(c);
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    DesktopEntry entry;
    bool inMainGroup = false;
    bool sawMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Keys count only while this group is open; those of other groups, such as desktop
            // actions, are skipped.
            inMainGroup = line == u"[Desktop Entry]";
            sawMainGroup = sawMainGroup || inMainGroup;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inMainGroup || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        // The first of two equal keys wins. A translated key such as "Name[de]" is a key of its
        // own and never replaces "Name".
        if (entry.value(key).isNull())
            entry.m_values.append({key, unescapeValue(line.mid(equals + 1).trimmed())});
    }
    if (!sawMainGroup)
        return std::nullopt;
    return entry;
}

QString DesktopEntry::value(const QString &key) const
{
    for (const auto &[name, value] : m_values) {
        if (name == key)
            return value;
    }
    return {};
}

bool DesktopEntry::isListedApplication() const
{
    return value(QStringLiteral("Type")) == u"Application" && !boolValue(QStringLiteral("NoDisplay"))
        && !boolValue(QStringLiteral("Hidden")) && !value(QStringLiteral("Exec")).isEmpty();
}

// For example, "/opt/My App/run" in quotes followed by --open %U gives two arguments: the quoted
// path with its space, and --open. The %U argument holds only a field code, so finish drops it.
std::optional<QStringList> DesktopEntry::splitExec(const QString &exec)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool literal = false; // the argument holds more than field codes
    bool quoted = false;
    const auto finish = [&] {
        if (inArgument && literal)
            arguments.append(current);
        current.clear();
        inArgument = literal = false;
    };
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\' && i + 1 < exec.size() && QStringView(u"\"`$\\").contains(exec.at(i + 1))) {
                current.append(exec.at(++i));
            } else if (c == u'%' && i + 1 < exec.size() && exec.at(i + 1) == u'%') {
                current.append(exec.at(++i));
            } else {
                current.append(c);
            }
            continue;
        }
        if (c == u' ' || c == u'\t') {
            finish();
        } else if (c == u'"') {
            // Opening a quote already marks the argument as literal, so an empty pair of quotes
            // yields an empty argument instead of nothing.
            quoted = inArgument = literal = true;
        } else if (c == u'%' && i + 1 < exec.size()) {
            const QChar code = exec.at(++i);
            inArgument = true;
            if (code == u'%') {
                current.append(u'%');
                literal = true;
            } else if (!isFieldCode(code)) {
                // An unknown code makes the whole line invalid; a known one adds no text.
                return std::nullopt;
            }
        } else {
            current.append(c);
            inArgument = literal = true;
        }
    }
    if (quoted)
        return std::nullopt;
    finish();
    if (arguments.isEmpty())
        return std::nullopt;
    return arguments;
}

// For example, a$b becomes "a\$b" by the quoting and "a\\$b" after the doubling, while 100%
// becomes "100%%". Loading and splitting the result gives the argument back.
QString DesktopEntry::quoteExecArgument(const QString &argument)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (QStringView(u"\"`$\\").contains(c))
            quoted.append(u'\\');
        if (c == u'%')
            quoted.append(u'%');
        quoted.append(c);
    }
    quoted.append(u'"');
    // The string escapes apply on top of the quoting: every backslash is written twice.
    return quoted.replace(u'\\', QStringLiteral("\\\\"));
}
