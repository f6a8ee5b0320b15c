#!/usr/bin/env python3
"""A TCP proxy on 127.0.0.1 that delays what passes through it, each way, like a network with
a round trip of twice the delay: every chunk read from one side is written to the other once
the delay has passed since it arrived, in the order it came, each on its own time, so that
chunks never wait behind one another.

  delay_proxy.py --to PORT --delay-ms MS [--report FILE]

It prints the port it listens on, then serves until it is stopped. With --report, it writes
to FILE when it stops how late the chunks went out beyond their time (percentiles, in ms)
and how many chunks were waiting behind each: the proof that the round trip is the one
asked for. A thread a direction sleeps until each chunk's time: an event loop's timers wake
on whole milliseconds, which made a 2 ms round trip some 3 ms.
"""
import argparse
import queue
import signal
import socket
import sys
import threading
import time

# (how late, chunks still waiting) of every chunk sent, when asked for a report.
sent = []


def forward(source, target, delay, record):
    """Reads chunks from source on this thread; another thread writes each to target once its
    time has come."""
    waiting = queue.SimpleQueue()

    def deliver():
        try:
            while True:
                due, data = waiting.get()
                wait = due - time.monotonic()
                if wait > 0:
                    time.sleep(wait)
                if not data:
                    break
                if record:
                    sent.append((time.monotonic() - due, waiting.qsize()))
                target.sendall(data)
        except OSError:
            pass
        try:
            target.shutdown(socket.SHUT_WR)
        except OSError:
            pass

    sender = threading.Thread(target=deliver, daemon=True)
    sender.start()
    try:
        while True:
            data = source.recv(65536)
            waiting.put((time.monotonic() + delay, data))
            if not data:
                break
    except OSError:
        waiting.put((time.monotonic(), b""))
    sender.join()


def serve(client, port, delay, record):
    try:
        server = socket.create_connection(("127.0.0.1", port))
    except OSError:
        client.close()
        return
    for s in (client, server):
        s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    ways = [threading.Thread(target=forward, args=(a, b, delay, record), daemon=True)
            for a, b in ((client, server), (server, client))]
    for way in ways:
        way.start()
    for way in ways:
        way.join()
    client.close()
    server.close()


def write_report(path):
    late = sorted(1000 * late for late, _ in sent)
    behind = sorted(count for _, count in sent)
    with open(path, "w") as out:
        if not late:
            out.write("no chunks\n")
            return
        at = lambda values, share: values[min(len(values) - 1, int(len(values) * share))]
        out.write(f"chunks {len(late)}; late (ms): median {at(late, 0.5):.3f} p90 "
                  f"{at(late, 0.9):.3f} p99 {at(late, 0.99):.3f} max {late[-1]:.3f}; chunks "
                  f"waiting behind one: median {at(behind, 0.5)} p90 {at(behind, 0.9)} "
                  f"max {behind[-1]}\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--to", type=int, required=True)
    parser.add_argument("--delay-ms", type=float, required=True)
    parser.add_argument("--report")
    args = parser.parse_args()
    delay = args.delay_ms / 1000

    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    print(listener.getsockname()[1], flush=True)

    def stop(*_):
        if args.report:
            write_report(args.report)
        sys.exit(0)

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    while True:
        client, _ = listener.accept()
        threading.Thread(target=serve, args=(client, args.to, delay, args.report is not None),
                         daemon=True).start()


if __name__ == "__main__":
    main()
