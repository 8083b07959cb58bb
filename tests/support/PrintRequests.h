#pragma once
// Print requests for tests whose tables number the choosers: 1 reports, 2 handouts, 3 tips,
// 4 workshop, 9 couples, 10 workplace, 11 study; 0 none.

#include "session/Navigator.h"

#include <optional>

namespace testsupport {

inline std::optional<session::Window> chooserNumbered(int kind)
{
    switch (kind) {
    case 1:
        return session::Window::MultipleChooser;
    case 2:
        return session::Window::HandoutChooser;
    case 3:
        return session::Window::TipChooser;
    case 4:
        return session::Window::WorkshopChooser;
    case 9:
        return session::Window::CounsellingChooser;
    case 10:
        return session::Window::WorkRelationshipsChooser;
    case 11:
        return session::Window::StudyChooser;
    default:
        return std::nullopt;
    }
}

}  // namespace testsupport
