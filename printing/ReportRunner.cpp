/*
 * Hands out the installed runner or, when none is set, one engine runner built on first use.
 */
#include "printing/ReportRunner.h"

namespace printing {

namespace {
ReportRunner* g_installed = nullptr;
}

ReportRunner::~ReportRunner() = default;

ReportRunner& currentRunner()
{
    static EngineRunner engine;
    return g_installed ? *g_installed : engine;
}

void installRunner(ReportRunner* runner) { g_installed = runner; }

}  // namespace printing
