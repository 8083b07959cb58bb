#pragma once
// Print requests for tests whose tables number the choosers: 1 reports, 2 handouts, 3 tips,
// 4 workshop, 9 couples, 10 workplace, 11 study; 0 none.

#include "session/Navigator.h"

#include <optional>

namespace testsupport {

inline std::optional<nav::Window> chooserNumbered(int kind)
{
    switch (kind) {
    case 1:
        return nav::Window::MultipleChooser;
    case 2:
        return nav::Window::HandoutChooser;
    case 3:
        return nav::Window::TipChooser;
    case 4:
        return nav::Window::WorkshopChooser;
    case 9:
        return nav::Window::CounsellingChooser;
    case 10:
        return nav::Window::WorkRelationshipsChooser;
    case 11:
        return nav::Window::StudyChooser;
    default:
        return std::nullopt;
    }
}

}  // namespace testsupport
