// The real platform layer under Wine: each operation does what the portable code expects of it.
#include "platform/win32/win32_platform.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win32/window_errors.h"

#include "tests/win32/xdo_client.h"

namespace kavolt {
namespace {

// GoogleTest builds a new fixture for each test, so no test sees another's platform object.
class Win32PlatformTest : public ::testing::Test {
 protected:
  Win32Platform platform;
};

TEST_F(Win32PlatformTest, HiddenWindowsDeliverTheirMessagesUntilDestroyed) {
  int calls = 0;
  const WindowHandle window =
      platform.AllocateHWnd([&](unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
        ++calls;
        return static_cast<std::intptr_t>(message + wparam + static_cast<std::uintptr_t>(lparam));
      });
  ASSERT_NE(window, 0u);
  // The handler's answer comes back as the message result: (WM_USER + 7) + 1 + 2 = WM_USER + 10.
  // SendMessageW to a window of the same thread calls its procedure directly, so the count can be
  // checked at once, without a message loop.
  EXPECT_EQ(::SendMessageW(reinterpret_cast<HWND>(window), WM_USER + 7, 1, 2), WM_USER + 10);
  // Exactly one call also means that the messages Windows sends while creating a window did not
  // reach the handler.
  EXPECT_EQ(calls, 1);
  platform.DeallocateHWnd(window);
  EXPECT_FALSE(::IsWindow(reinterpret_cast<HWND>(window)));
  // Destroying a window sends it further messages; the unchanged count shows that the handler is
  // not called for them.
  EXPECT_EQ(calls, 1);
}

// An error that left a window procedure would cross Windows' own frames and end the program.
TEST_F(Win32PlatformTest, AnErrorInAHiddenWindowsHandlerIsReportedAndTheWindowGoesOn) {
  std::vector<std::string> reported;
  win32::SetWindowErrorHandler([&](const std::string& message) { reported.push_back(message); });
  const WindowHandle window =
      platform.AllocateHWnd([](unsigned message, std::uintptr_t, std::intptr_t) -> std::intptr_t {
        if (message == WM_USER + 1)
          throw std::runtime_error("'hi-IN' is not a valid integer value");
        // An int is not a std::exception and has no text of its own, so it is reported with the
        // fixed message expected below.
        if (message == WM_USER + 2) throw 42;
        return 7;
      });
  const HWND hwnd = reinterpret_cast<HWND>(window);
  // A handler that throws gives no result, and the sender gets 0 instead.
  EXPECT_EQ(::SendMessageW(hwnd, WM_USER + 1, 0, 0), 0);
  EXPECT_EQ(::SendMessageW(hwnd, WM_USER + 2, 0, 0), 0);
  // After two errors the same window still answers with its handler's own value.
  EXPECT_EQ(::SendMessageW(hwnd, WM_USER + 3, 0, 0), 7);
  EXPECT_EQ(reported, (std::vector<std::string>{"'hi-IN' is not a valid integer value",
                                                "An unknown error was raised"}));
  // The error handler is shared by all windows and refers to the local vector, so it must be
  // cleared before this test returns.
  win32::SetWindowErrorHandler(nullptr);
  platform.DeallocateHWnd(window);
}

TEST_F(Win32PlatformTest, OurOwnWindowsAreToldFromOthers) {
  const WindowHandle window =
      platform.AllocateHWnd([](unsigned, std::uintptr_t, std::intptr_t) { return 0; });
  EXPECT_TRUE(IsOwnWindow(platform, window));
  EXPECT_FALSE(IsOwnWindow(platform, reinterpret_cast<WindowHandle>(::GetDesktopWindow())));
  // A zero handle stands for no window and must not count as ours.
  EXPECT_FALSE(IsOwnWindow(platform, 0));
  platform.DeallocateHWnd(window);
}

TEST_F(Win32PlatformTest, ANamedMutexIsMadeOnce) {
  EXPECT_TRUE(platform.CreateMutexW(u"Local\\Kavolt Writer test mutex"));
  // The name is still held by the first call, even though both come from the same process, so the
  // second call answers false. This is how a second running copy can be noticed.
  EXPECT_FALSE(platform.CreateMutexW(u"Local\\Kavolt Writer test mutex"));
}

TEST_F(Win32PlatformTest, TheWorkAreaOfAMonitorIsOnScreen) {
  // Handle 0 names no window and is expected to give the primary monitor.
  const ScreenArea primary = platform.MonitorWorkArea(0);
  EXPECT_LT(primary.left, primary.right);
  EXPECT_LT(primary.top, primary.bottom);
  // A work area leaves out space taken by docked bars, so it may be narrower than the screen but
  // not wider.
  EXPECT_LE(primary.right - primary.left, platform.ScreenWidth());
  const ScreenArea desktop =
      platform.MonitorWorkArea(reinterpret_cast<WindowHandle>(::GetDesktopWindow()));
  EXPECT_EQ(desktop.right - desktop.left, primary.right - primary.left);
}

TEST_F(Win32PlatformTest, RegisteredMessagesAreStableAndDistinct) {
  const unsigned key = platform.RegisterWindowMessageW(u"keyhook_msg");
  // Windows gives registered messages numbers from 0xC000 to 0xFFFF, clear of the WM_USER range.
  EXPECT_GE(key, 0xC000u);
  // The same string gives the same number, which lets separately built modules agree on a message
  // by name alone.
  EXPECT_EQ(platform.RegisterWindowMessageW(u"keyhook_msg"), key);
  EXPECT_NE(platform.RegisterWindowMessageW(u"mousehook_msg"), key);
}

TEST_F(Win32PlatformTest, WindowTextsAreCutToTheirCapacity) {
  HWND window = ::CreateWindowExW(0, L"STATIC", L"ENPS - a longer title", 0, 0, 0, 10, 10, nullptr,
                                  nullptr, nullptr, nullptr);
  const auto handle = reinterpret_cast<WindowHandle>(window);
  // A window class name has at most 256 characters, so 257 leaves room for the longest one and its
  // terminating null.
  EXPECT_EQ(platform.GetClassNameW(handle, 257), u"Static");
  EXPECT_EQ(platform.GetWindowTextW(handle, 257), u"ENPS - a longer title");
  // The capacity counts the terminating null: 5 leaves room for four characters, "ENPS".
  EXPECT_EQ(platform.GetWindowTextW(handle, 5), u"ENPS");
  ::DestroyWindow(window);
  // The handle is stale now, and the answer is an empty string rather than an error.
  EXPECT_EQ(platform.GetClassNameW(handle, 257), u"");
}

TEST_F(Win32PlatformTest, KeyboardFunctionsSpeakForAUsLayout) {
  // Mapping type 0 turns a virtual key into a scan code; 0x1E is the A key on a US keyboard.
  EXPECT_EQ(platform.MapVirtualKeyW('A', 0), 0x1Eu);
  // A layout name is eight hexadecimal digits, such as 00000409 for US English.
  EXPECT_EQ(platform.GetKeyboardLayoutNameW().size(), 8u);
  KeyboardState state{};
  std::array<char16_t, 2> two{};
  // The result is the number of characters produced. With no key marked as down in the state, A
  // gives a small letter.
  EXPECT_EQ(platform.ToAscii('A', 0x1E, state, two, 0), 1);
  EXPECT_EQ(two[0], u'a');
  // The high bit of a key's entry marks it as held down, so the same key now gives a capital.
  state[VK_SHIFT] = 0x80;
  std::array<char16_t, 3> three{};
  EXPECT_EQ(platform.ToAsciiEx('A', 0x1E, state, three, 0, platform.GetKeyboardLayout(0)), 1);
  EXPECT_EQ(three[0], u'A');
  // The function takes the scan code where a key message's lParam carries it, in bits 16 to 23,
  // hence the shift.
  EXPECT_EQ(platform.GetKeyNameTextW(0x1E << 16, 101), u"A");
}

TEST_F(Win32PlatformTest, SendInputTypesUnicodeCharactersAndEditingKeys) {
  HWND main =
      ::CreateWindowExW(0, L"STATIC", L"Kavolt platform test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                        0, 300, 100, nullptr, nullptr, nullptr, nullptr);
  HWND edit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 30, main,
                                nullptr, nullptr, nullptr);
  ::SetForegroundWindow(main);
  ::SetFocus(edit);
  XdoClient xdo("Kavolt platform test");
  ASSERT_TRUE(xdo.Run("sleep 0.1"));  // focuses the window in X
  // For Unicode input the virtual key is 0 and the character travels in the scan code field. The x
  // is typed last to give the Backspace below something to erase, leaving the two Devanagari
  // characters.
  for (char16_t c : {u'\u0915', u'\u093F', u'x'}) {
    platform.SendInput(KeyboardInput{INPUT_KEYBOARD, 0, c, KEYEVENTF_UNICODE, 10, 0});
  }
  // Backspace as the engine sends it: a key-down with the Unicode flag, then a plain key-up.
  platform.SendInput(KeyboardInput{INPUT_KEYBOARD, VK_BACK, 0, KEYEVENTF_UNICODE, 0, 0});
  platform.SendInput(KeyboardInput{INPUT_KEYBOARD, VK_BACK, 0, KEYEVENTF_KEYUP, 0, 0});
  auto text = [&] {
    wchar_t buffer[64] = {};
    ::GetWindowTextW(edit, buffer, 64);
    return std::wstring(buffer);
  };
  XdoClient::PumpUntil([&] { return text() == L"\u0915\u093F"; });
  EXPECT_EQ(text(), L"\u0915\u093F");
  ::DestroyWindow(main);
}

TEST_F(Win32PlatformTest, FilesAreListedWrittenAndReplaced) {
  wchar_t temp[MAX_PATH];
  ::GetTempPathW(MAX_PATH, temp);
  const std::filesystem::path folder = std::filesystem::path(temp) / L"kavolt-platform-test";
  // Files left by an interrupted run would upset the counts below.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / L"sub.xml");
  // A.XML checks that the pattern ignores case, and c.txt that other extensions are left out.
  for (const wchar_t* name : {L"b.xml", L"A.XML", L"c.txt"})
    std::ofstream(folder / name) << "x";

  auto names = platform.FindFiles(folder, u"*.xml");
  // The order of a listing is not promised, so it is sorted; capital A (0x41) comes before small b
  // (0x62).
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 2u);  // the folder sub.xml is not a file
  EXPECT_EQ(names[0], std::filesystem::path(L"A.XML"));
  EXPECT_TRUE(platform.FileExists(folder / L"b.xml"));
  EXPECT_FALSE(platform.FileExists(folder / L"sub.xml"));
  // A folder that does not exist gives an empty list, not an error.
  EXPECT_TRUE(platform.FindFiles(folder / L"missing", u"*.xml").empty());

  // The order matters when replacing a file: the text is written, flushed and closed under another
  // name, and only then moved over b.xml. That file already exists, so the move has to replace it.
  const FileHandle file = platform.CreateFileW(folder / L"new.tmp");
  ASSERT_NE(file, 0u);
  EXPECT_TRUE(platform.WriteFile(file, "new text"));
  EXPECT_TRUE(platform.FlushFileBuffers(file));
  EXPECT_TRUE(platform.CloseHandle(file));
  EXPECT_TRUE(platform.MoveFileExW(folder / L"new.tmp", folder / L"b.xml"));
  EXPECT_EQ(platform.ReadWholeFile(folder / L"b.xml"), "new text");
  // Read while another holds it open for writing, as an editor may hold a keymap.
  {
    // Append mode keeps the text in place while the file is held. Windows refuses a second open
    // unless its sharing mode allows for the writer already there.
    std::ofstream held(folder / L"b.xml", std::ios::app);
    EXPECT_EQ(platform.ReadWholeFile(folder / L"b.xml"), "new text");
  }
  const std::string large(200000, 'k');  // more than one read
  // The temporary stream closes at the end of this statement, so all 200000 bytes are in the file
  // before it is read.
  std::ofstream(folder / L"large.xml", std::ios::binary) << large;
  EXPECT_EQ(platform.ReadWholeFile(folder / L"large.xml"), large);
  {
    // The inner scope closes the stream before the folder is removed, since Windows can refuse to
    // delete a file that is open.
    const std::unique_ptr<std::istream> in = platform.OpenFileToRead(folder / L"large.xml");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(*in), {}), large);
  }
  EXPECT_EQ(platform.OpenFileToRead(folder / L"missing.xml"), nullptr);
  EXPECT_FALSE(platform.LastErrorMessage().empty());
  // Failure is nullopt, which keeps an unreadable file apart from an empty one.
  EXPECT_EQ(platform.ReadWholeFile(folder / L"missing.xml"), std::nullopt);
  EXPECT_FALSE(platform.LastErrorMessage().empty());
  EXPECT_EQ(platform.ReadWholeFile(folder / L"sub.xml"), std::nullopt);  // a folder
  EXPECT_TRUE(platform.DeleteFileW(folder / L"b.xml"));
  // The parent folder is missing. Failure is reported as 0, not as the INVALID_HANDLE_VALUE of the
  // Windows call.
  EXPECT_EQ(platform.CreateFileW(folder / L"missing" / L"x"), 0u);
  EXPECT_FALSE(platform.LastErrorMessage().empty());
  // A folder is made once; making it again finds it there; a parent is not made.
  EXPECT_TRUE(platform.CreateDirectoryW(folder / L"made"));
  EXPECT_TRUE(platform.CreateDirectoryW(folder / L"made"));
  EXPECT_TRUE(std::filesystem::is_directory(folder / L"made"));
  EXPECT_FALSE(platform.CreateDirectoryW(folder / L"none" / L"made"));
  // An existing name counts as success only when it is a folder.
  EXPECT_FALSE(platform.CreateDirectoryW(folder / L"A.XML"));  // a file is there
  std::filesystem::remove_all(folder);
}

TEST_F(Win32PlatformTest, TheSystemIsDescribed) {
  const auto version = platform.GetVersionExW();
  // An assertion rather than an expectation, because the next line dereferences the value.
  ASSERT_TRUE(version.has_value());
  // 2 is VER_PLATFORM_WIN32_NT, the NT family of Windows.
  EXPECT_EQ(version->platform_id, 2u);
  // A missing key gives nullopt rather than an empty string.
  EXPECT_EQ(platform.RegQueryString(RegistryRoot::LocalMachine, u"Software\\Kavolt\\None", u"x"),
            std::nullopt);
  // The product name differs between systems, so only its presence is checked.
  EXPECT_TRUE(platform
                  .RegQueryString(RegistryRoot::LocalMachine,
                                  u"Software\\Microsoft\\Windows NT\\CurrentVersion",
                                  u"ProductName")
                  .has_value());
  EXPECT_TRUE(std::filesystem::exists(platform.GetModuleFolder() / L"Bus.dll"));
  EXPECT_TRUE(std::filesystem::is_directory(platform.GetUserDataFolder()));
  EXPECT_GT(platform.ScreenWidth(), 0);
}

// As the Settings window's "start at sign-in" uses them: written, read back, removed, and a
// removal of what is not there is no failure.
TEST_F(Win32PlatformTest, TheUsersRegistryValuesAreWrittenAndRemoved) {
  const std::u16string key = u"Software\\Kavolt Writer Tests\\Run";
  // The key need not exist beforehand. The inner quotation marks are part of the value and must
  // come back unchanged, as they keep a path with spaces together on a command line.
  ASSERT_TRUE(platform.RegSetString(key, u"Kavolt Writer", u"\"C:\\Programs\\KavoltWriter.exe\""));
  EXPECT_EQ(platform.RegQueryString(RegistryRoot::CurrentUser, key, u"Kavolt Writer"),
            u"\"C:\\Programs\\KavoltWriter.exe\"");
  EXPECT_TRUE(platform.RegDeleteValueW(key, u"Kavolt Writer"));
  EXPECT_EQ(platform.RegQueryString(RegistryRoot::CurrentUser, key, u"Kavolt Writer"),
            std::nullopt);
  // The value is already gone here, and in the next call the key itself is missing; both count as
  // success.
  EXPECT_TRUE(platform.RegDeleteValueW(key, u"Kavolt Writer"));
  EXPECT_TRUE(platform.RegDeleteValueW(u"Software\\Kavolt Writer Tests\\None", u"x"));
}

}  // namespace
}  // namespace kavolt
