import struct

# Version, extensions, an info hash of no length, piece length, total length, upload length, the bit field's length.
_CONTROL_FILE_HEADER = struct.Struct(">HIIIQQI")


def saved_pieces(file):
    """How many pieces the control file beside a partial file marks as complete."""
    try:
        control = file.with_name(file.name + ".aria2").read_bytes()
        length = _CONTROL_FILE_HEADER.unpack_from(control)[-1]
    except (FileNotFoundError, struct.error):
        return 0
    return sum(byte.bit_count() for byte in control[_CONTROL_FILE_HEADER.size:][:length])
