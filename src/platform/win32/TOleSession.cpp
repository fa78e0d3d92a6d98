#include "platform/win32/TOleSession.h"

#include "platform/win32/WinApi.h"

namespace win32 {

TOleSession::TOleSession() : FStarted(SUCCEEDED(::OleInitialize(nullptr))) {}

TOleSession::~TOleSession()
{
    if (FStarted)
        ::OleUninitialize();
}

} // namespace win32
