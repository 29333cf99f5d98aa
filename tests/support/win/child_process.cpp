#include "support/child_process.h"

#include <windows.h>

#include "platform/file_names.h"

// Windows programs only: the servers the tests start (ngircd, InspIRCd, ...)
// are programs of the Linux machine that runs Wine, which a Windows program
// cannot start. A test that needs one gets its port from the Linux side
// (tests/support/with_ngircd.sh) or skips.
namespace zeph::test {
namespace {

// Every program started belongs to this job, which the system ends with
// the test process: a crash or a timeout leaves none running.
HANDLE TestJob() {
  static HANDLE job = [] {
    HANDLE made = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    return made;
  }();
  return job;
}

// One argument as the C runtime splits the command line again: quoted,
// with the backslashes before a quote doubled.
std::wstring Quoted(const std::wstring& argument) {
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

}  // namespace

bool TChildProcess::Start(const std::vector<std::string>& argv, const std::string& log_file,
                          const std::function<bool()>& prepare) {
  Stop();
  if (argv.empty() || (prepare && !prepare())) return false;
  log_file_ = log_file;
  std::wstring command_line;
  for (const std::string& argument : argv) command_line += (command_line.empty() ? L"" : L" ") + Quoted(PathFromUtf8(argument).wstring());
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE log = CreateFileW(PathFromUtf8(log_file).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (log == INVALID_HANDLE_VALUE) return false;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = log;
  startup.hStdError = log;
  PROCESS_INFORMATION process{};
  bool started = CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                                nullptr, &startup, &process);
  CloseHandle(log);
  if (!started) return false;
  AssignProcessToJobObject(TestJob(), process.hProcess);
  ResumeThread(process.hThread);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  pid_ = static_cast<int>(process.dwProcessId);
  return true;
}

bool TChildProcess::StartListening(const std::function<std::vector<std::string>(int port)>& command,
                                   const std::string& log_file, int* port, const std::function<bool()>& prepare) {
  return false;
}

// Windows has no signals to end a program gently with; the test ends it.
void TChildProcess::Stop() {
  if (pid_ <= 0) return;
  if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, static_cast<DWORD>(pid_))) {
    TerminateProcess(process, 1);
    WaitForSingleObject(process, 10000);
    CloseHandle(process);
  }
  pid_ = -1;
}

int TChildProcess::Signal(int signal, int timeout_ms) {
  Stop();
  return -1;
}

std::string FindProgram(const std::string& name) { return {}; }

}  // namespace zeph::test
