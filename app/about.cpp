#include "app/about.h"

#include "app/manual_link.h"
#include "jobs/text/known_dump_text.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QUrl>
#include <QVBoxLayout>

namespace harvell {

namespace {

// Not translated: a legal line reads the same in every language.
const char copyright_line[] = "Copyright (C) 2026 The Harvell developers";
const char licence_line[] = "Licence: GPL-3.0-or-later";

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

    auto* licence_label = new QLabel(QString::fromUtf8(licence_line), group_box);
    group_layout->addWidget(licence_label);

    // A list of two items, the second with a note on a line of its own.
    description_label
        = new QLabel(QStringLiteral("%1\n- %2\n- %3 \n  %4\n")
                         .arg(tr("This program and device, called set, enables to:"),
                              //: The first item of the list of what the program enables.
                              tr("make game backups from owned cartridges and play them on PC,"),
                              //: The second item of the list of what the program enables.
                              tr("test written by yourself games directly on console"),
                              //: A note under the second item of the list.
                              tr("(rewritable cartridge required).")),
                     group_box);
    // The box keeps its width; a line longer than it wraps instead of being cut off.
    description_label->setWordWrap(true);
    group_layout->addWidget(description_label);

    // Beside the box (the dialog stays as low as it was): what it is made with (Qt, and the
    // game data the dumps are checked against) and where the manual is.
    auto* top_row = new QHBoxLayout;
    auto* made_with_column = new QVBoxLayout;
    top_row->addWidget(group_box);
    top_row->addLayout(made_with_column);
    main_layout->addLayout(top_row);
    QStringList made_with{tr("Qt %1").arg(QString::fromLatin1(qVersion()))};
    made_with << database_lines();
    auto* versions_label = new QLabel(made_with.join(QLatin1Char('\n')), this);
    versions_label->setObjectName(QStringLiteral("versions_label"));
    versions_label->setTextFormat(Qt::PlainText);
    made_with_column->addWidget(versions_label);

    const QUrl manual = manual_link();
    auto* manual_label = new QLabel(this);
    manual_label->setObjectName(QStringLiteral("manual_label"));
    if (manual.isEmpty()) {
        manual_label->setText(tr("The manual: man harvell"));
    } else {
        manual_label->setTextFormat(Qt::RichText);
        manual_label->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                                  .arg(manual.toString().toHtmlEscaped(),
                                       tr("The manual").toHtmlEscaped()));
        manual_label->setOpenExternalLinks(true);
    }
    made_with_column->addWidget(manual_label);
    made_with_column->addStretch(1);

    close_button = new QPushButton(tr("Close"), this);
    close_button->setObjectName(QStringLiteral("close_button"));
    main_layout->addWidget(close_button);

    connect(close_button, &QPushButton::clicked, this, &QDialog::close);
}

}  // namespace harvell
