"""A subscriber to the application's ZeroMQ notifications: just enough of ZMTP 3.0."""

import socket

from sandbox.waiting import DEADLINE_SECONDS

_GREETING = (b"\xff" + bytes(8) + b"\x7f\x03\x00NULL").ljust(64, b"\0")
_READY_AS_SUBSCRIBER = b"\x05READY\x0bSocket-Type\0\0\0\x03SUB"
_SUBSCRIBE_TO_ALL = b"\x01"
_MORE, _COMMAND = 1, 4


class Notifications:
    def __enter__(self):
        self._socket = socket.create_connection(("127.0.0.1", 7865), DEADLINE_SECONDS)
        self._stream = self._socket.makefile("rb")
        self._socket.sendall(_GREETING)
        self._stream.read(len(_GREETING))
        self._send(_COMMAND, _READY_AS_SUBSCRIBER)
        self.next()
        self._send(0, _SUBSCRIBE_TO_ALL)
        return self

    def __exit__(self, *exception):
        self._stream.close()
        self._socket.close()

    def next(self):
        """Waits for a message and returns its frames, none of which may be longer than 255 bytes."""
        flags, size = self._stream.read(2)
        frame = self._stream.read(size).decode()
        return [frame, *self.next()] if flags & _MORE else [frame]

    def _send(self, flags, body):
        self._socket.sendall(bytes([flags, len(body)]) + body)
