/*
 * Collects a target file and a copy-or-move choice, checks them and hands them, with the session's
 * group number, to the free function copyGroup. The name box holds the target in both modes: for a
 * new file the drive and folder lists write the folder and the person adds the name, while for an
 * existing file Browse fills it and the box and lists are disabled. A choice in either list goes
 * through folderChange to showFolder, which records it in m_folder. The state of OK follows the
 * box and the mode through textChanged, except that browseClick enables it directly.
 */
#include "groups/frmCopyGroup.h"

#include "platform/widgets/CommandButton.h"
#include "session/CurrentGroup.h"
#include "groups/GroupCopy.h"
#include "platform/files/Folders.h"
#include "platform/ui/Progress.h"
#include "platform/ui/Ui.h"
#include "session/DataFileDialog.h"
#include "session/Settings.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStorageInfo>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace groups {

namespace {

const QString kNewFileDirections =
    QStringLiteral("Choose the drive and folder below and then type just the name of the new file into the box above.");
const QString kOldFileDirections = QStringLiteral("Click on Browse to select a file.");

QString withSeparator(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// Only exactly 1 takes the singular, so an empty group reads "0 people".
QString peopleText(int n)
{
    return n == 1 ? QStringLiteral("1 person") : QStringLiteral("%1 people").arg(n);
}

// Asked when a file was put under the new file's name while the group was copied: another name
// for the finished file in the same folder, checked as a typed one is; empty when the person gives
// up.
QString askAnotherName(const QString& folder, const QString& taken)
{
    // Lives until the function returns, so it spans every question and message of the loop, not
    // just the first.
    ui::ProgressAside aside;
    ui::Ui& talk = ui::current();
    for (;;) {
        QString name = talk.input(QStringLiteral("A file named %1 was put in the folder %2 while the group was being "
                                                 "copied, and it is left as it is. What would you like to call the "
                                                 "new file?")
                                      .arg(taken, QDir::toNativeSeparators(folder)),
                                  QStringLiteral("Copy/Move Group to Another File"));
        // An empty answer is the only way out without a name, and the caller gets it as an empty
        // string.
        if (name.isEmpty())
            return {};
        // Stricter than the check in okClick, which accepts a whole path. Here the answer is
        // joined to a fixed folder, so a slash, "." or ".." could lead out of that folder or name
        // the folder itself.
        if (!refusedCharacter(name).isNull() || endsInSeparator(name) || name.contains(QLatin1Char('/'))
            || name == QLatin1String(".") || name == QLatin1String("..")) {
            talk.message(QStringLiteral("Invalid character in filename. You may not use ") + kRefusedCharacters);
            continue;
        }
        // The extension goes on before the path is tested, so the name that is looked up is the
        // one that will be used.
        name = withDataExtension(name);
        const QString path = files::join(folder, name);
        if (files::nameTaken(path) || isProgramDatabase(path)) {
            talk.message(QStringLiteral("The file %1 already exists. Type the name of a new file.").arg(path),
                         ui::Buttons::Ok, ui::Icon::Exclamation);
            continue;
        }
        // Returns the bare name with its extension; the folder is not part of it.
        return name;
    }
}

}  // namespace

frmCopyGroup::frmCopyGroup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCopyGroup"));
    setWindowTitle(QStringLiteral("Copy/Move Group to Another File"));

    QFont bold = font();
    bold.setBold(true);
    QFont normal = font();
    normal.setBold(false);
    // Radio buttons exclude each other only within one parent. Each pair therefore has its own
    // frame, and choosing Move leaves the choice between new and existing file alone.
    auto* frame1 = new QGroupBox(QStringLiteral("Copy or Move?"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setFont(bold);
    m_copy = new QRadioButton(QStringLiteral("Copy Group"), frame1);
    m_copy->setObjectName(QStringLiteral("optCopy"));
    m_move = new QRadioButton(QStringLiteral("Move Group"), frame1);
    m_move->setObjectName(QStringLiteral("optMove"));
    auto* l1 = new QVBoxLayout(frame1);
    for (QRadioButton* r : {m_copy, m_move}) {
        // The frame's bold font would pass down to its children. Setting bold off explicitly keeps
        // it to the frame's title.
        r->setFont(normal);
        l1->addWidget(r);
    }
    m_copy->setChecked(true);

    auto* frame2 = new QGroupBox(QStringLiteral("Copy/Move to..."), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setFont(bold);
    m_newFile = new QRadioButton(QStringLiteral("A new file"), frame2);
    m_newFile->setObjectName(QStringLiteral("optNewFile"));
    m_oldFile = new QRadioButton(QStringLiteral("An existing file"), frame2);
    m_oldFile->setObjectName(QStringLiteral("optOldFile"));
    auto* l2 = new QVBoxLayout(frame2);
    for (QRadioButton* r : {m_newFile, m_oldFile}) {
        r->setFont(normal);
        l2->addWidget(r);
    }
    m_newFile->setChecked(true);
    for (QGroupBox* f : {frame1, frame2})
        f->setMinimumSize(ui::twipsToPixels(1815, 1215));

    auto* cancel = new widgets::CommandButton(QStringLiteral("SSCommand2"), QStringLiteral("&Cancel"), this);
    m_ok = new widgets::CommandButton(QStringLiteral("cmdOK"), QStringLiteral("&OK"), this);
    // Wide enough for the captions in this platform's font.
    for (QPushButton* b : {static_cast<QPushButton*>(cancel), m_ok})
        b->setFixedSize(ui::twipsToPixels(735, 975).expandedTo(QSize(64, 65)));

    auto* label = new QLabel(QStringLiteral("File name:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setFont(bold);
    m_box = new QLineEdit(this);
    m_box->setObjectName(QStringLiteral("sitxEdit1"));
    m_box->setFixedSize(ui::twipsToPixels(4095, 375));
    m_browse = new QPushButton(QStringLiteral("&Browse"), this);
    m_browse->setObjectName(QStringLiteral("cmdBrowse"));
    // Push buttons in a QDialog are auto-default unless told otherwise; this keeps the Enter key
    // from pressing Browse.
    m_browse->setAutoDefault(false);
    m_browse->setFixedSize(ui::twipsToPixels(855, 375));
    m_directions = new QLabel(kNewFileDirections, this);
    m_directions->setObjectName(QStringLiteral("lblDirections"));
    m_directions->setAlignment(Qt::AlignCenter);
    m_directions->setWordWrap(true);
    m_directions->setFixedWidth(ui::twipsToPixels(4095, 0).width());
    // Reserves three lines of text whichever directions are shown, so going from the long text to
    // the short one does not move the lists below.
    m_directions->setMinimumHeight(3 * m_directions->fontMetrics().lineSpacing() + 4);

    m_drives = new QComboBox(this);
    m_drives->setObjectName(QStringLiteral("Drive1"));
    m_drives->setFixedWidth(ui::twipsToPixels(1695, 0).width());
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            m_drives->addItem(volume.rootPath());
    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_model->setRootPath(QString());
    m_dirs = new QTreeView(this);
    m_dirs->setObjectName(QStringLiteral("Dir1"));
    m_dirs->setModel(m_model);
    // Column 0 holds the folder name. The model's other columns are hidden, which leaves a plain
    // folder tree.
    for (int c = 1; c < m_model->columnCount(); ++c)
        m_dirs->hideColumn(c);
    m_dirs->header()->hide();
    m_dirs->setMinimumSize(ui::twipsToPixels(5415, 2790));

    auto* grid = new QGridLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(frame1);
    top->addWidget(frame2);
    top->addWidget(cancel, 0, Qt::AlignTop);
    top->addWidget(m_ok, 0, Qt::AlignTop);
    top->addStretch();
    grid->addLayout(top, 0, 0, 1, 2);
    grid->addWidget(label, 1, 0, 1, 2);
    auto* boxRow = new QHBoxLayout;
    boxRow->addWidget(m_box);
    boxRow->addWidget(m_browse);
    boxRow->addStretch();
    grid->addLayout(boxRow, 2, 0, 1, 2);
    grid->addWidget(m_directions, 3, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(m_drives, 4, 0, Qt::AlignTop);
    grid->addWidget(m_dirs, 4, 1);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);

    setTabOrder(m_ok, cancel);
    setTabOrder(cancel, m_browse);
    setTabOrder(m_browse, m_copy);
    setTabOrder(m_copy, m_move);
    setTabOrder(m_move, m_newFile);
    setTabOrder(m_newFile, m_oldFile);
    setTabOrder(m_oldFile, m_dirs);
    setTabOrder(m_dirs, m_drives);
    setTabOrder(m_drives, m_box);

    // `clicked` comes from the person's action and not from setChecked, so checking a button in
    // code does not rewrite the box. In the same way, `activated` on the drive list ignores
    // setCurrentIndex, which driveChange itself calls.
    connect(m_newFile, &QRadioButton::clicked, this, [this] { newFileClick(); });
    connect(m_oldFile, &QRadioButton::clicked, this, [this] { oldFileClick(); });
    connect(m_browse, &QPushButton::clicked, this, [this] { browseClick(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { okClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] { cancelClick(); });
    connect(m_box, &QLineEdit::textChanged, this, [this] { textChanged(); });
    connect(m_drives, &QComboBox::activated, this, [this](int i) { driveChange(m_drives->itemText(i)); });
    // Both signals are connected, so one double click can call folderChange more than once. The
    // repeated call sets the same folder again.
    connect(m_dirs, &QTreeView::activated, this, [this](const QModelIndex& i) { folderChange(m_model->filePath(i)); });
    connect(m_dirs, &QTreeView::clicked, this, [this](const QModelIndex& i) { folderChange(m_model->filePath(i)); });
    // The folders are listed and sorted in the background, which moves the rows about: the list
    // keeps its folder in view until the person acts on the list.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this] { revealFolder(); });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { revealFolder(); });
    connect(m_model, &QAbstractItemModel::layoutChanged, this, [this] { revealFolder(); });
    for (QObject* part : {static_cast<QObject*>(m_dirs), static_cast<QObject*>(m_dirs->viewport()),
                          static_cast<QObject*>(m_dirs->verticalScrollBar())})
        part->installEventFilter(this);

    // Loading. The lists start at the process's current folder, which need not be the data folder.
    ui::current().setPointer(ui::Pointer::Arrow);
    resize(ui::twipsToPixels(7590, 5835));
    ui::current().centre(this);
    m_browse->setEnabled(false);
    m_ok->setEnabled(false);
    // This runs textChanged, which turns OK on if the data path is not empty. It therefore has to
    // follow the line that turns OK off, and to come before OK is given the focus.
    m_box->setText(session::gDataPath);
    m_box->end(false);
    m_dirs->setEnabled(true);
    m_drives->setEnabled(true);
    // Calls showFolder and not folderChange, because folderChange would replace the data path just
    // put into the box with the current folder.
    showFolder(QDir::currentPath());
    m_revealFolder = true;
    const QString drive = QStorageInfo(QDir::currentPath()).rootPath();
    // A volume that was not ready is missing from the list. The result is then -1 and the drive
    // list keeps its selection.
    const int at = m_drives->findText(drive);
    if (at >= 0)
        m_drives->setCurrentIndex(at);
    m_ok->setFocus();
}

void frmCopyGroup::showFolder(const QString& path)
{
    // cleanPath drops a trailing separator except at a root, so m_folder ends in '/' only for a
    // root; folderChange relies on that. The path is recorded even when the model has no index for
    // it, and the tree then stays where it was.
    m_folder = QDir::cleanPath(path);
    // While this is set, folderChange returns at once, so moving the tree from code cannot come
    // back as a choice by the person.
    m_showingFolder = true;
    const QModelIndex index = m_model->index(m_folder);
    if (index.isValid()) {
        m_dirs->setCurrentIndex(index);
        m_dirs->scrollTo(index);
        m_dirs->expand(index);
    }
    m_showingFolder = false;
}

void frmCopyGroup::revealFolder()
{
    if (!m_revealFolder)
        return;
    // The scroll waits for the next turn of the event loop, when the view has dealt with the
    // model's change. The flag is tested again inside because the person may have touched the list
    // in between, and the index is looked up afresh because rows may have moved. With `this` as
    // context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] {
        const QModelIndex index = m_model->index(m_folder);
        if (m_revealFolder && index.isValid())
            m_dirs->scrollTo(index);
    });
}

// Watches the tree, its viewport and its scroll bar, since mouse and wheel events go to the
// viewport or the bar and keys to the tree. The first press, wheel turn or key ends the automatic
// scrolling for good, as nothing sets the flag again after the constructor. The events are only
// observed and go on to the widget.
bool frmCopyGroup::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        m_revealFolder = false;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// Turns OK on only for a new file with some text in the box. In existing-file mode it always turns
// OK off, so a caller that wants it on there must do so afterwards.
void frmCopyGroup::textChanged()
{
    m_ok->setEnabled(!m_box->text().isEmpty() && m_newFile->isChecked());
}

void frmCopyGroup::focusBoxAtEnd()
{
    m_box->setFocus(Qt::OtherFocusReason);
    m_box->end(false);
}

void frmCopyGroup::setBoxToFolder()
{
    m_box->setText(withSeparator(m_folder));
}

// Drops an existing file's path and starts again from the folder last shown in the tree. The
// cursor ends up behind the separator, ready for the file name.
void frmCopyGroup::newFileClick()
{
    m_directions->setText(kNewFileDirections);
    m_box->setEnabled(true);
    m_box->clear();
    m_browse->setEnabled(false);
    setBoxToFolder();
    m_dirs->setEnabled(true);
    m_drives->setEnabled(true);
    textChanged();
    focusBoxAtEnd();
}

void frmCopyGroup::oldFileClick()
{
    m_directions->setText(kOldFileDirections);
    m_box->setEnabled(false);
    m_box->clear();
    m_browse->setEnabled(true);
    // Called directly because clear() sends no signal when the box is already empty. If Browse was
    // left without a choice, OK is on over an empty box, and clicking this option again has to
    // turn it off.
    textChanged();
    m_dirs->setEnabled(false);
    m_drives->setEnabled(false);
}

void frmCopyGroup::browseClick()
{
    // Without a chosen file the box keeps what it had.
    if (const std::optional<QString> file = session::askForDataFile())
        m_box->setText(*file);
    // Must follow setText, which runs textChanged and so turns OK off in this mode.
    m_ok->setEnabled(true);
}

// Takes the folder chosen in the tree, or a drive's root from driveChange, and makes it the shown
// folder. Any file name typed so far is replaced along with the folder: "C:/Data/New" becomes
// "C:/Other/" when C:/Other is chosen.
void frmCopyGroup::folderChange(const QString& path)
{
    if (m_showingFolder || path.isEmpty())
        return;
    showFolder(path);
    // A root folder already ends in its separator and leaves the box as it was.
    if (!m_folder.endsWith(QLatin1Char('/')))
        setBoxToFolder();
    focusBoxAtEnd();
}

void frmCopyGroup::driveChange(const QString& root)
{
    if (root.isEmpty())
        return;
    const int at = m_drives->findText(root);
    if (at >= 0)
        m_drives->setCurrentIndex(at);
    // For a root, folderChange moves the tree but leaves the box alone, so the box is set here as
    // well. Choosing "D:/" thus puts "D:/" into it.
    folderChange(root);
    setBoxToFolder();
    focusBoxAtEnd();
}

void frmCopyGroup::cancelClick()
{
    close();
}

// Turns the box's text into a full path, then refuses unsuitable targets, and only then starts the
// copy. The order matters: the tests for the program's own files and for a taken name need the
// path with its extension and folder in place.
void frmCopyGroup::okClick()
{
    QString target = m_box->text();
    if (target.isEmpty()) {
        close();
        return;
    }
    const bool newFile = m_newFile->isChecked();
    // These checks are for typed text. In existing-file mode the box is disabled and its path
    // comes from the file dialog.
    if (newFile) {
        if (!refusedCharacter(target).isNull()) {
            ui::current().message(QStringLiteral("Invalid character in filename. You may not use ")
                                  + kRefusedCharacters);
            close();
            return;
        }
        // This is the case when OK is clicked while the box still holds only the folder that the
        // lists wrote, such as "C:/Data/".
        if (endsInSeparator(target)) {
            ui::current().message(QStringLiteral("You have not typed a file name yet. Try again."));
            focusBoxAtEnd();
            return;
        }
        target = withDataExtension(target);
    }
    // The current folder is wherever the program was started: a name without a folder means the
    // data folder.
    if (QDir::isRelativePath(target)) {
        // The data path serves as a base only if it is absolute itself; otherwise the result would
        // again depend on the current folder. With a data path of "C:/Data", the name "Sub/../New"
        // becomes "C:/Data/New" plus the extension added above.
        const QString folder = QDir::isAbsolutePath(session::gDataPath) ? session::gDataPath : files::dataFolder();
        target = QDir::cleanPath(QDir(folder).absoluteFilePath(target));
    }
    // The program's own files and, for a new file, any file that is already there stay as they are;
    // the person may pick again.
    if (isProgramDatabase(target)) {
        ui::current().message(
            QStringLiteral("%1 is one of the program's own files and cannot receive a group. Choose another file.")
                .arg(target),
            ui::Buttons::Ok, ui::Icon::Exclamation);
        // In existing-file mode the box is disabled and cannot take the focus.
        if (newFile)
            focusBoxAtEnd();
        return;
    }
    // Applies to new files only, since an existing file is meant to be there already.
    if (newFile && files::nameTaken(target)) {
        ui::current().message(QStringLiteral("The file %1 already exists. Type the name of a new file, or choose \"An "
                                             "existing file\".").arg(target),
                              ui::Buttons::Ok, ui::Icon::Exclamation);
        focusBoxAtEnd();
        return;
    }
    const bool move = m_move->isChecked();
    const QString verb = move ? QStringLiteral("moved") : QStringLiteral("copied");
    // The lambda below holds this by reference, so it must live until copyGroup returns. A
    // replacement name is checked against the same folder as the first one.
    const QString folder = QFileInfo(target).absolutePath();
    const GroupCopyResult r = copyGroup(session::gGroupID, target, newFile, move,
                                        [&folder](const QString& taken) { return askAnotherName(folder, taken); });
    // Must come before the plain success branch, because r.ok is true here too. The copy was made,
    // but the group is still in its old file.
    if (r.ok && !r.notDeleted.isEmpty()) {
        // Passing all the texts to one arg call fills the places in a single pass, so a "%2"
        // inside a file name is not taken for a place to fill. The path comes from r.target and
        // not from target, as the name may have changed during the copy.
        ui::current().message(QStringLiteral("The group was copied to %1 with %2, but it could not be deleted from the "
                                             "current data file, so it is in both files now.\n\n%3")
                                  .arg(r.target, peopleText(r.people), r.notDeleted),
                              ui::Buttons::Ok, ui::Icon::Exclamation);
    } else if (r.ok) {
        ui::current().message(QStringLiteral("The group was %1 to %2 with %3.").arg(verb, r.target, peopleText(r.people)));
    } else if (r.cancelled) {
        ui::current().message(QStringLiteral("The group was not %1. Neither file was changed.").arg(verb));
    } else {
        ui::current().message(QStringLiteral("The group could not be %1 to %2.\n\n%3\n\nNeither file was changed.")
                                  .arg(verb, target, r.error),
                              ui::Buttons::Ok, ui::Icon::Critical);
    }
    // Reached after success, cancelling and failure alike. Another try after a failed copy means
    // opening the window again.
    close();
}

}  // namespace groups
