#pragma once
// The query dialog of Include 3: up to four conditions (field, comparison, value), joined by And
// or Or, that make the same selection as a Filter would. Fields are listed by the names the person
// knows them by.

#include "reportengine/Selection.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace reportengine {

class QueryDialog : public QDialog {
public:
    static constexpr int kRows = 4;

    QueryDialog(const QString& view, const QString& reportTitle, QWidget* parent = nullptr);

    bool accepted() const { return result() == QDialog::Accepted; }
    const Selection& selection() const { return m_selection; }

    // OK: checks the values, keeps the selection and closes; a bad value is shown and keeps it open.
    void confirm();

private:
    QString m_view;
    Selection m_selection;
    QComboBox* m_join[kRows] = {};
    QComboBox* m_field[kRows] = {};
    QComboBox* m_compare[kRows] = {};
    QLineEdit* m_value[kRows] = {};
};

}  // namespace reportengine
