#pragma once
// frmCopyGroup, "Copy/Move Group to Another File": copy or move the current group (session::gGroupID) with
// its people into a new file made from the template or into an existing data file. The drive list
// shows the machine's mounted volumes and the folder list is a folder tree.

#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeView;

namespace groups {

class frmCopyGroup : public QDialog {

    Q_OBJECT
public:
    explicit frmCopyGroup(QWidget* parent = nullptr);

    // The events, as the person raises them.
    void newFileClick();                       // optNewFile
    void oldFileClick();                       // optOldFile
    void browseClick();                        // cmdBrowse
    void folderChange(const QString& path);    // Dir1 opened another folder
    void driveChange(const QString& root);     // Drive1 chose another volume
    void okClick();                            // cmdOK
    void cancelClick();                        // SSCommand2

    // The folder list's path.
    QString folderPath() const { return m_folder; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void revealFolder();
    void textChanged();
    void setBoxToFolder();
    void focusBoxAtEnd();
    void showFolder(const QString& path);

    QRadioButton* m_copy = nullptr;
    QRadioButton* m_move = nullptr;
    QRadioButton* m_newFile = nullptr;
    QRadioButton* m_oldFile = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_browse = nullptr;
    QLineEdit* m_box = nullptr;
    QLabel* m_directions = nullptr;
    QComboBox* m_drives = nullptr;
    QTreeView* m_dirs = nullptr;
    QFileSystemModel* m_model = nullptr;
    QString m_folder;
    bool m_showingFolder = false;
    bool m_revealFolder = false;  // keep the loading folder in view while folders are listed
};

}  // namespace groups
