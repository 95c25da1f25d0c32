// Fuzz target: arbitrary bytes as what a client sends to the metrics endpoint. The first byte chooses
// how the rest is cut into the pieces a connection delivers; the head reader must reach the same state
// whatever the cutting, stay within its limits and never take a path it should have refused.
#include "FuzzEnvironment.h"

#include "HttpRequestHead.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace
{
using State = HttpRequestHead::State;

State readWhole(const QByteArray& bytes, HttpRequestHead* head)
{
    return head->feed(bytes);
}

State readInPieces(const QByteArray& bytes, int pieceSize, HttpRequestHead* head)
{
    for (int at = 0; at < bytes.size(); at += pieceSize)
        head->feed(bytes.mid(at, pieceSize));
    return head->state();
}

void check(const HttpRequestHead& head)
{
    if (head.state() != State::Complete)
        return;
    if (head.method().isEmpty() || !head.path().startsWith('/'))
        FuzzEnvironment::fail("a complete head without a method or an origin-form path");
    if (head.path().contains('?') || head.path().contains(' ') || head.path().contains('\r'))
        FuzzEnvironment::fail("a path with its query, a space or a CR");
    if (head.path().size() > HttpRequestHead::kMaxLineBytes)
        FuzzEnvironment::fail("a path longer than a line may be");
}
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    (void)argc;
    FuzzEnvironment::start((*argv)[0]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int pieceSize = 1 + data[0] % 16;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));

    HttpRequestHead whole;
    const State wholeState = readWhole(bytes, &whole);
    HttpRequestHead pieces;
    const State piecesState = readInPieces(bytes, pieceSize, &pieces);
    if (wholeState != piecesState || whole.path() != pieces.path() || whole.method() != pieces.method())
        FuzzEnvironment::fail("the outcome depends on how the bytes arrived");
    if (bytes.size() > HttpRequestHead::kMaxHeadBytes && wholeState == State::Incomplete)
        FuzzEnvironment::fail("more than the head limit read without a verdict");
    check(whole);
    return 0;
}
