#include "app_root.h"

#include <QVBoxLayout>
#include <QWidget>

void buildAppRoot(QWidget *window, const QStringList &arguments)
{
    Q_UNUSED(arguments);
    auto *root = new QWidget(window);
    root->setObjectName(QStringLiteral("app_root"));
    if (!window->layout())
        new QVBoxLayout(window);
    window->layout()->setContentsMargins(0, 0, 0, 0);
    window->layout()->addWidget(root);
}
