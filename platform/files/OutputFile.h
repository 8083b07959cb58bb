#pragma once
// Output files (reports, exports, PDFs): the one way the program writes a file the person named.
//
// The data go to a new file, readable by its owner only, made in the target's folder; commit()
// renames it over the target. A failed or abandoned write leaves the previous file as it was, and
// since a rename replaces the name itself, no link at the target is ever written through. Targets
// that would surprise the person are refused before anything is written: a symbolic link, a file
// with other hard links, a folder or other non-file, a read-only file, anything in the program
// folder, anything below a folder of the data folder that is a symbolic link.

#include <QString>
#include <functional>
#include <memory>

class QIODevice;

namespace files {

// Whether `target` may be written as an output; false with the reason in `error`.
bool checkOutputTarget(const QString& target, QString* error);

// Removes from `folder` the new files that writes of targets whose names end in `suffix` left
// behind when they were cut off (the program killed, the power gone), each with the journal SQLite
// kept beside it. Only what is surely abandoned goes: a new file that no write holds locked any
// more and that nothing has changed for an hour. Returns how many were removed.
int removeAbandoned(const QString& folder, const QString& suffix);

// How giving a new file its name ended.
enum class Naming { Named, GaveUp, Failed };
// Asked for another name when a file stands under the chosen one at the end: gets that file's name
// and gives the name of the new file in the same folder, or empty to give up.
using AnotherName = std::function<QString(const QString& takenName)>;

class OutputFile {
public:
    explicit OutputFile(const QString& target);
    ~OutputFile();  // without commit(): the new file is removed, the target is left alone
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Checks the target and makes the new file; false with the reason in `error`.
    bool open(QString* error);
    // Starts a new file for commitNew() as a copy of `from`, to be changed in place through
    // temporaryPath(). What cut-off writes of files named like the target left in its folder goes
    // first (removeAbandoned, by the target's extension). A name already taken (files::nameTaken)
    // is refused before anything is written: false, with nameWasTaken() set.
    bool openCopy(const QString& from, QString* error);
    // The new file, open for reading and writing. Every failed write is remembered, so that
    // commit() refuses a file some writer did not check.
    QIODevice* device();
    // Its descriptor, for libraries that do their own reads and writes (and check them); use one
    // or the other.
    int handle() const { return m_fd; }
    // Writes the whole of the file `from` into the new file; false with the reason in `error`.
    bool append(const QString& from, QString* error);
    // Writes out what device() holds so far; false with the first failure's reason.
    bool flush(QString* error);
    // The new file's own name until commit(): hidden, never ending as the target does. For a
    // library that opens the file by its name (SQLite), after flush(); it must have let go of the
    // file before commit() or discard(). A file whose SQLite journal is still beside it then is
    // not finished, and commit() refuses it.
    QString temporaryPath() const { return m_temporary; }
    // Writes everything to disk and puts the new file in the target's place; false with the
    // system's reason in `error`, the target then unchanged.
    bool commit(QString* error);
    // The same for a file that must not replace anything: false ("the file already exists", with
    // nameWasTaken() set) when the name is taken by then (files::nameTaken); the new file is then
    // kept for another name. Where the folder's file system has no hard links the new file is
    // renamed without replacing (see nameWithoutReplacing in the source).
    bool commitNew(QString* error);
    // commitNew(), and while the name is taken, under the name `another` gives, in the same
    // folder: the finished file is named, never made again. An empty answer drops it (GaveUp).
    Naming commitNewAsking(const AnotherName& another, QString* error);
    // Whether the last open or commit failed because the name was taken.
    bool nameWasTaken() const { return m_nameTaken; }
    // Drops the new file.
    void discard();

    QString target() const { return m_target; }

private:
    class Device;
    bool place(bool replace, QString* error);
    QString m_target;
    QString m_temporary;
    std::unique_ptr<Device> m_device;
    int m_fd = -1;
    bool m_nameTaken = false;
};

namespace testing {
// Makes every folder refuse what some file systems refuse, with the error number given (0 lets
// it be): hard links (FAT, many network shares), and renaming without replacing (older kernels,
// some shares). Tests only.
void refuseHardLinks(int error);
void refuseRenameWithoutReplacing(int error);
// Called with the target's path just before a new file is given its name, after every check that
// the name is free: what a test does there happens as if another program did it at that instant.
void setBeforeNaming(std::function<void(const QString& target)> hook);
}  // namespace testing

}  // namespace files
