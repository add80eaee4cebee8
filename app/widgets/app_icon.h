#pragma once

#include <optional>
#include <QByteArray>
#include <QPixmap>
#include <QWidget>

// What an AppIcon shows: the icon of a program, else the fallback glyph, else the emoji.
struct AppIconDescription
{
    QString package; // program id (desktop) or package name; may be empty
    QString emoji;
    std::optional<char16_t> fallbackIcon;
    double size = 40;
    std::optional<double> radius; // of the real icon's corners; 0.22 × size when absent
};

// The one view of a program's or app's icon, a square of the given size. It asks the icon service
// once per package and redraws whenever the service has new icons.
class AppIcon final : public QWidget
{
    Q_OBJECT

public:
    explicit AppIcon(AppIconDescription description, QWidget *parent = nullptr);

    // A new package is asked for; the same package asks for nothing.
    void setDescription(AppIconDescription description);
    const AppIconDescription &description() const { return m_description; }

    double cornerRadius() const;
    bool showsImage() const { return !m_image.isNull(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    AppIconDescription m_description;
    QByteArray m_bytes;
    QPixmap m_image;
};

// The glyph of a free category text ("Social", "Video", ...); the first matching fragment wins.
char16_t appCategoryIcon(const QString &category);
