// Target window of the Wine smoke tests: a window with scroll bars that writes every scroll
// message, key and wheel message it receives to a log file, one line each. It closes on WM_CLOSE
// or after the number of seconds given, whichever comes first.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

FILE* logFile = nullptr;

// Both a and b are passed to fprintf whatever the format, so a format must take an unsigned first
// and a long second; one with a single conversion ignores b. The flush after each line lets
// another process read the log while the window is still open.
void logLine(const char* format, unsigned a, long b = 0)
{
    if (!logFile)
        return;
    std::fprintf(logFile, format, a, b);
    std::fputc('\n', logFile);
    std::fflush(logFile);
}

LRESULT CALLBACK targetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // The low word is the scroll request, so SB_LINEDOWN gives "vscroll 1". The scroll position is
    // never updated here.
    case WM_VSCROLL: logLine("vscroll %u", LOWORD(wParam)); return 0;
    case WM_HSCROLL: logLine("hscroll %u", LOWORD(wParam)); return 0;
    case WM_KEYDOWN: logLine("keydown %02x", static_cast<unsigned>(wParam)); return 0;
    case WM_KEYUP: logLine("keyup %02x", static_cast<unsigned>(wParam)); return 0;
    // The high word is a signed delta: 0xFF88 must go through short to be logged as -120 rather
    // than 65416.
    case WM_MOUSEWHEEL: logLine("wheel %u %ld", 0, static_cast<short>(HIWORD(wParam))); return 0;
    case WM_MBUTTONDOWN: logLine("mbuttondown %u", 0); return 0;
    case WM_MBUTTONUP: logLine("mbuttonup %u", 0); return 0;
    // The timer joins the path WM_CLOSE takes through DefWindowProcA: the window is destroyed, and
    // WM_DESTROY then posts the quit message that ends the loop in main.
    case WM_TIMER:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
    (void)lParam;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    logFile = std::fopen(argv[1], "w");
    if (!logFile)
        return 2;
    const UINT seconds = argc > 2 ? static_cast<UINT>(std::atoi(argv[2])) : 60;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = targetProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "WheelTarget";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "WheelTarget", "Wheel target", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL,
                                  100, 100, 400, 300, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 3;
    // The page of 10 is smaller than the range 0 to 100, which keeps both bars enabled.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, 100, 10, 0, 0};
    SetScrollInfo(window, SB_VERT, &si, TRUE);
    SetScrollInfo(window, SB_HORZ, &si, TRUE);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    SetForegroundWindow(window);
    SetFocus(window);
    SetTimer(window, 1, seconds * 1000, nullptr);
    logLine("ready %u", 0);
    MSG msg;
    // GetMessageA returns 0 for WM_QUIT and -1 on error, so comparing with > 0 ends the loop for
    // both.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    std::fclose(logFile);
    return 0;
}
