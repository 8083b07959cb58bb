#pragma once
// The catalogue menus of the main window: every entry of the Reports, Workshop, Applications,
// Handouts and Trainer Tips menus and the catalogue's four Help entries, as one table served by
// one dispatcher. An entry writes at most one request value and opens one modal window.

#include <QList>
#include <QString>

class QMenu;

namespace catalogue {

enum class EntryKind {
    Submenu,      // a heading whose entries are those with it as parent
    Separator,
    Report,       // value: the report number
    Design,       // value: 1 the One-Day, 2 the Half-Day Introduction
    Overhead,     // value: the overhead row to preselect
    PairChooser,  // opens its pair chooser
};

enum class Opens { None, WhoPrint, HowManyPrint, PowerPoint, WorkRelationships, Counselling };

struct MenuEntry {
    const char* parent;   // the menu or submenu that holds it (mnuReports ... mnuHelp)
    const char* name;     // control name
    const char* caption;  // as shown, with its access key; UTF-8
    EntryKind kind;
    int value;
    Opens opens;
};

// Every entry, menu by menu, from the top down (220).
const QList<MenuEntry>& catalogueEntries();

// The click of an entry.
void runEntry(const MenuEntry& entry);

// The menus of the main window's menu bar that the catalogue fills with its entries.
struct CatalogueMenus {
    QMenu* reports = nullptr;       // "&Reports" (mnuReports)
    QMenu* workshop = nullptr;      // "&Workshop" (mnuWorkshop)
    QMenu* applications = nullptr;  // "&Applications" (mnuAplications)
    QMenu* handouts = nullptr;      // "Hand&outs" (mnuHandouts)
    QMenu* trainerTips = nullptr;   // "&Trainer Tips" (mnuTrainerTips)
};
void fillCatalogueMenus(const CatalogueMenus& menus);
// Appends the catalogue's four Help entries (feedback form, submission form, glossary, readings).
void addCatalogueHelpItems(QMenu* help);

}  // namespace catalogue
