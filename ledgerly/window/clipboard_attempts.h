// Another program may hold the clipboard for a moment (a clipboard manager reading what we put
// there, a program in the middle of its own copy). Programs then try again for a short while
// rather than give up at once, and say so when it stays busy.
#pragma once

#include <chrono>
#include <functional>

namespace ledgerly {

// The pauses between attempts: five attempts within 250 ms, closer together at first, as a
// clipboard is most often let go within a few milliseconds.
inline constexpr std::chrono::milliseconds kClipboardPauses[] = {
    std::chrono::milliseconds(10), std::chrono::milliseconds(30), std::chrono::milliseconds(60),
    std::chrono::milliseconds(150)};

// Calls `attempt` until it succeeds or the pauses run out, calling `pause` between two attempts.
// False when every attempt failed: the clipboard stayed busy.
bool TryClipboard(const std::function<bool()>& attempt,
                  const std::function<void(std::chrono::milliseconds)>& pause);

}  // namespace ledgerly
