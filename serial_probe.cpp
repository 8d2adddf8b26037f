/*
 * Opens one serial port for overlapped I/O, checks that a second open of the same port is refused,
 * and sets it to 115200 baud, 8 data bits, no parity, one stop bit, with every kind of flow
 * control off. It then writes a four-byte message and runs three rounds. Each round waits for a
 * received character, reports how long the wait took and how many bytes are queued, then reads
 * what has come in and prints it. Exit codes: 1 when the port cannot be opened, 2 when no
 * character arrives within 5 seconds, 3 when the wait cannot be started.
 */
#include <windows.h>
#include <cstdio>
#include <string>
int main(int argc, char** argv) {
  std::wstring name = L"\\\\.\\COM5";
  HANDLE h = CreateFileW(name.c_str(), GENERIC_READ|GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  if (h == INVALID_HANDLE_VALUE) { std::printf("open failed %lu\n", GetLastError()); return 1; }
  // The first handle was opened with a share mode of 0, so this second open of the same port is
  // expected to be refused.
  HANDLE h2 = CreateFileW(name.c_str(), GENERIC_READ|GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  std::printf("second open: %s %lu\n", h2 == INVALID_HANDLE_VALUE ? "refused" : "opened", GetLastError());
  DCB dcb{}; dcb.DCBlength = sizeof dcb; GetCommState(h, &dcb);
  dcb.BaudRate = 115200; dcb.ByteSize = 8; dcb.Parity = NOPARITY; dcb.StopBits = ONESTOPBIT; dcb.fBinary = TRUE;
  dcb.fOutxCtsFlow = FALSE; dcb.fOutxDsrFlow = FALSE; dcb.fDtrControl = DTR_CONTROL_DISABLE; dcb.fRtsControl = RTS_CONTROL_DISABLE;
  dcb.fOutX = FALSE; dcb.fInX = FALSE; dcb.fNull = FALSE;
  std::printf("SetupComm %d SetCommState %d\n", SetupComm(h, 1024, 1024), SetCommState(h, &dcb));
  // The fields are, in order: read interval, read multiplier, read constant, write multiplier and
  // write constant, all in ms. A read therefore returns after about 1 ms with whatever is queued.
  // The four-byte write is limited to 4 × 100 + 1000 = 1400 ms.
  COMMTIMEOUTS t{1, 0, 1, 100, 1000};
  std::printf("SetCommTimeouts %d\n", SetCommTimeouts(h, &t));
  // Only EV_RXCHAR is asked for, so WaitCommEvent below completes only when a character arrives.
  std::printf("SetCommMask %d\n", SetCommMask(h, EV_RXCHAR));
  OVERLAPPED w{}; w.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  const char* msg = "*2*1"; DWORD n = 0;
  if (!WriteFile(h, msg, 4, &n, &w) && GetLastError() == ERROR_IO_PENDING) GetOverlappedResult(h, &w, &n, TRUE);
  std::printf("wrote %lu\n", n);
  OVERLAPPED e{}; e.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  for (int round = 0; round < 3; ++round) {
    DWORD mask = 0;
    DWORD t0 = GetTickCount();
    BOOL ok = WaitCommEvent(h, &mask, &e);
    if (!ok && GetLastError() == ERROR_IO_PENDING) {
      DWORD r = WaitForSingleObject(e.hEvent, 5000);
      // The pending wait is cancelled before returning, so no overlapped operation is left
      // pointing at the stack variables.
      if (r != WAIT_OBJECT_0) { std::printf("WaitCommEvent timed out\n"); CancelIoEx(h, &e); return 2; }
      GetOverlappedResult(h, &e, &n, FALSE);
    } else if (!ok) { std::printf("WaitCommEvent failed %lu\n", GetLastError()); return 3; }
    std::printf("event mask %lx after %lu ms\n", mask, GetTickCount() - t0);
    // ClearCommError is used here for the COMSTAT it fills in, whose cbInQue tells how many bytes
    // wait in the driver's queue.
    COMSTAT st{}; DWORD errs = 0; ClearCommError(h, &errs, &st);
    std::printf("in queue %lu\n", st.cbInQue);
    char buf[1024]; OVERLAPPED r{}; r.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD got = 0;
    if (!ReadFile(h, buf, sizeof buf, &got, &r) && GetLastError() == ERROR_IO_PENDING) GetOverlappedResult(h, &r, &got, TRUE);
    std::printf("read %lu: %.*s\n", got, int(got), buf);
    CloseHandle(r.hEvent);
  }
  CloseHandle(h);
}
