"""The ports that are the same for every sandbox, since the daemon's protocol and the application fix them."""

import errno
import socket

_LOOPBACK = "127.0.0.1"
_EVERY_ADDRESS = "0.0.0.0"

# Port, the address that it is opened on, who opens it and what for.
_FIXED = [
    (5146, _LOOPBACK, "the stand-in daemon", "for its requests"),
    (5563, _LOOPBACK, "the stand-in daemon", "for its events"),
    (7865, _LOOPBACK, "Portavo", "to tell other applications of finished installations"),
]
_AUTOMATION = (8270, _EVERY_ADDRESS, "Portavo", "for its automation server (--robotRpc)")


def taken(application_arguments=()):
    """Says which of the ports that this run will open someone else holds already, one line for each."""
    ports = _FIXED + ([_AUTOMATION] if "--robotRpc" in application_arguments else [])
    return [f"Port {port} is taken, but {who} needs it {purpose}." for port, address, who, purpose in ports
            if _is_taken(address, port)]


def _is_taken(address, port):
    with socket.socket() as probe:
        # As the servers themselves do, so that a connection that closed a moment ago does not count.
        probe.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        try:
            probe.bind((address, port))
        except OSError as error:
            if error.errno == errno.EADDRINUSE:
                return True
            raise
    return False
