#pragma once
// The overheads chooser's OK: the chosen slides assembled into a new presentation and shown or
// printed in LibreOffice Impress, or each slide's own file started in the slide viewer.

#include "catalogue/Overheads.h"

#include <QString>
#include <QStringList>

namespace catalogue {

struct OverheadChoice {
    OverheadStyle style = OverheadStyle::BlackWhite;
    OverheadOutput output = OverheadOutput::ScreenPreview;
    bool useViewer = false;    // session::gUsePPViewer
    QString viewerFolder;      // session::gPPViewLocation
};

struct OverheadShowResult {
    enum Outcome {
        Done,           // shown or printed; the chooser closes
        NothingChosen,  // the message, then the chooser closes
        Failed,         // the message; the chooser stays for another try
    };
    Outcome outcome = Done;
    QString message;
};

inline constexpr const char* kNoOverheadChosenMessage = "You must select at least one Introductory Handout";

OverheadShowResult showOverheads(const OverheadSelection& selection, const OverheadChoice& choice);

// The shipped files (absolute paths in the program folder; empty when missing).
QString allSlidesPath(OverheadStyle style);
QString slidePath(OverheadStyle style, int row);
// The list of started viewer files, in the per-user data folder.
QString listFilePath();
// A new file name in the per-user data folder for an assembled presentation.
QString newPresentationPath();

}  // namespace catalogue
