#pragma once
// What the entry rules and the raw points scoring need of the record window: its boxes by name
// ("txtFirstName", "txtEIScore", "txtERaw", ...), the focus, and the form-kind label. The window
// implements it over its own widgets; tests implement it over a map of texts.

#include <QString>

class EntryForm {
public:
    virtual ~EntryForm() = default;

    // The raw text of the named box ("", " ", "0" and "00" are all different).
    virtual QString text(const QString& box) const = 0;
    // Replaces the named box's text, as typing would (change handlers run).
    virtual void setText(const QString& box, const QString& text) = 0;
    // Gives the named box the focus; a box that cannot take it (hidden) is passed over.
    virtual void focus(const QString& box) = 0;
    // The text of the form-kind label `chkFormM`: "Form G", "Form M" or "PCI".
    virtual QString formCaption() const = 0;
};

namespace entry {

inline const QString kFormG = QStringLiteral("Form G");
inline const QString kFormM = QStringLiteral("Form M");
inline const QString kPCI = QStringLiteral("PCI");

// A score or inconsistency box's text read as a number: blanks are ignored, reading stops at the
// first character that cannot continue the number, and a text without a number reads as 0.
double boxNumber(const QString& text);

}  // namespace entry
