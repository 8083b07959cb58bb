/*
 * Declares the procedures that a host calls by name and those that Windows calls back as hooks or
 * window procedure. Win32Api.cpp registers the callbacks' addresses, so their signatures and
 * calling conventions must keep the form Windows expects.
 */
#pragma once
// The library's exported procedures (names and ordinals in wheelhook32.def).
#include <windows.h>

#include <cstdint>

extern "C" {
HWND WINAPI CreateWheelWindow(HINSTANCE instance, HWND parent);
LONG WINAPI DoAutoDown(LONG count);
LONG WINAPI DoAutoLeft(LONG count);
LONG WINAPI DoAutoRight(LONG count);
LONG WINAPI DoAutoUp(LONG count);
int32_t* WINAPI GetMapFilePointer();
LONG WINAPI InstallHook(LONG on);
LRESULT CALLBACK LowLevelMouseProc5(int code, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK LowLevelMouseProc(int code, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK MouseProc(int code, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK SysMsgHookProc(int code, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK WheelWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}
