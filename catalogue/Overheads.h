#pragma once
// The introductory overheads: the nineteen slides, the catalogue entries that preselect one, and
// the chooser's selection (ticks and order numbers) as a plain model without widgets.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <array>

namespace catalogue {

inline constexpr int kOverheadCount = 19;
// The largest order number a box takes; any number above kOverheadCount puts its slide last.
inline constexpr int kMaxOverheadNumber = 32767;

struct Overhead {
    const char* caption;   // check box caption, with its access key
    const char* baseName;  // file name of the slide without extension
};

// Row k (1 to 19) is overhead k: slide k of every all-slides presentation.
const Overhead& overhead(int row);
// The caption as shown on a slide: without access keys, "&&" as "&".
QString slideTitle(int row);

// The box a catalogue entry ticks. Entries are numbered by the row the menu table gives them
// ("Good E/I Words" is entry 7); each ticks the slide its caption names.
int boxForCatalogueEntry(int entry);

enum class OverheadStyle { ColorOverheads, ColorHandouts, BlackWhite };
enum class OverheadOutput { Print, ScreenPreview };

// Folder of the per-slide files of a style inside handouts/, and its all-slides presentation.
QString styleFolder(OverheadStyle style);
QString allSlidesFile(OverheadStyle style);
inline constexpr const char* kSlideExtension = ".fodp";
inline constexpr const char* kHandoutsFolder = "handouts";

class OverheadSelection {
public:
    // The design state: nothing ticked, box k numbered k, numbers editable until an arrow click.
    OverheadSelection();

    // The chooser's load: count back to 0, numbers read-only, the box of every row marked "1" in
    // session::gOverheadTable ticked, and every mark cleared.
    void load();

    // Arrow button k: ticks and numbers row k. A row already ticked, by its box or by a catalogue
    // entry, keeps its tick and takes the next number, so that arrows clicked in turn put the
    // ticked rows in that order; a row numbered by an arrow is unticked, closing its gap.
    void clickArrow(int row);
    // Check box k clicked: it only ticks or unticks the row; its number stays as it is.
    void clickBox(int row);
    // "Reset All": nothing ticked, design numbers, editable.
    void resetAll();
    // A number typed into box k; refused (false) unless the boxes are editable and it is a whole
    // number from 0 to kMaxOverheadNumber.
    bool typeNumber(int row, int number);

    bool ticked(int row) const { return m_ticked.at(size_t(row)); }
    int number(int row) const { return m_number.at(size_t(row)); }
    bool numbersEditable() const { return m_editable; }

    // Ticked rows in the order they are shown: by number, then by row.
    QList<int> showOrder() const;
    // The viewer road starts the files in the reverse order, so the first slide opens on top.
    QList<int> viewerStartOrder() const;

    // OK: columns 1 (selected), 2 (base name) and 3 (order number) of session::gOverheadTable.
    void writeTable() const;

private:
    void startNumbering();
    void tick(int row);
    void untick(int row);

    std::array<bool, kOverheadCount + 1> m_ticked{};
    std::array<int, kOverheadCount + 1> m_number{};
    std::array<bool, kOverheadCount + 1> m_byArrow{};  // the row's number was handed out by an arrow
    bool m_editable = true;
};

}  // namespace catalogue
