#include "app/about.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace harvell {

namespace {

// Not translated: legal lines read the same in every language.
const char copyright_line[] = "Copyright (C) 2026 The Harvell developers";
const char license_line[] = "Free software under the GNU General Public License, version 3 or "
                            "later; it comes with no warranty.";

}  // namespace

About::About(QWidget* parent)
    : QDialog(parent)
{
    main_layout = new QVBoxLayout(this);
    setWindowTitle(tr("About"));

    group_box = new QGroupBox(tr("Varnok Driver Series"), this);
    group_box->setObjectName(QStringLiteral("group_box"));
    group_box->setFixedWidth(400);
    group_layout = new QVBoxLayout(group_box);

    name_label = new QLabel(tr("Harvell %1").arg(QStringLiteral(HARVELL_VERSION)), group_box);
    group_layout->addWidget(name_label);

    copyright_label = new QLabel(QString::fromUtf8(copyright_line), group_box);
    group_layout->addWidget(copyright_label);

    license_label = new QLabel(QString::fromUtf8(license_line), group_box);
    license_label->setWordWrap(true);
    group_layout->addWidget(license_label);

    site_label = new QLabel(
        tr("Web site: <a href=https://harvell.example.org>harvell.example.org</a>"), group_box);
    site_label->setOpenExternalLinks(true);
    group_layout->addWidget(site_label);

    description_label
        = new QLabel(tr("This program and device, called set, enables to:\n"
                        "- make game backups from owned cartridges and play them on PC,\n"
                        "- test written by yourself games directly on console \n"
                        "  (rewritable cartridge required).\n"),
                     group_box);
    group_layout->addWidget(description_label);

    main_layout->addWidget(group_box);

    close_button = new QPushButton(tr("Close"), this);
    close_button->setObjectName(QStringLiteral("close_button"));
    main_layout->addWidget(close_button);

    connect(close_button, &QPushButton::clicked, this, &QDialog::close);
}

}  // namespace harvell
