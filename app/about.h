// The About dialog: product name and version, copyright, licence and what the tool is for.
#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace harvell {

class About : public QDialog {
    Q_OBJECT
public:
    explicit About(QWidget* parent);

private:
    QPushButton* close_button;
    QVBoxLayout* main_layout;
    QGroupBox* group_box;
    QLabel* name_label;
    QLabel* copyright_label;
    QLabel* description_label;
    QVBoxLayout* group_layout;
};

}  // namespace harvell
