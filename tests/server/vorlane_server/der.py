"""Just enough DER to read and write the client's self-signed certificate.

The client's certificate has version field 1 (X.509 v2), serial 0, empty
issuer and subject and no extensions; general X.509 libraries refuse or
reshape some of that, so the few structures are walked by hand here.
"""

import datetime

from . import crypto

SHA256_WITH_RSA = bytes.fromhex("2a864886f70d01010b")  # 1.2.840.113549.1.1.11

TAG_INTEGER = 0x02
TAG_BIT_STRING = 0x03
TAG_NULL = 0x05
TAG_OID = 0x06
TAG_UTC_TIME = 0x17
TAG_SEQUENCE = 0x30
TAG_VERSION = 0xA0


class DerError(crypto.CryptoError):
    pass


def read_tlv(buf, offset, end=None):
    """(tag, start, value_start, value_end) of the element at `offset`."""
    end = len(buf) if end is None else end
    if offset + 2 > end:
        raise DerError("truncated DER header")
    tag = buf[offset]
    if tag & 0x1F == 0x1F:
        raise DerError("multi-byte DER tags are not used here")
    first = buf[offset + 1]
    pos = offset + 2
    if first < 0x80:
        length = first
    else:
        count = first & 0x7F
        if count == 0 or count > 4 or pos + count > end:
            raise DerError("bad DER length")
        length = int.from_bytes(buf[pos:pos + count], "big")
        pos += count
    if pos + length > end:
        raise DerError("DER element runs past its container")
    return tag, offset, pos, pos + length


def children(buf, value_start, value_end):
    out = []
    pos = value_start
    while pos < value_end:
        element = read_tlv(buf, pos, value_end)
        out.append(element)
        pos = element[3]
    return out


def parse_certificate(der):
    """Returns (spki_der, tbs_der, signature) of a self-signed certificate.

    Checks the outer shape and the SHA-256-with-RSA algorithm; the caller
    verifies the signature with the key it carries.
    """
    tag, start, vs, ve = read_tlv(der, 0)
    if tag != TAG_SEQUENCE or ve != len(der):
        raise DerError("certificate is not one DER SEQUENCE")
    parts = children(der, vs, ve)
    if len(parts) != 3 or parts[0][0] != TAG_SEQUENCE or parts[2][0] != TAG_BIT_STRING:
        raise DerError("certificate is not tbs, algorithm, signature")
    tbs = der[parts[0][1]:parts[0][3]]
    algorithm = children(der, parts[1][2], parts[1][3])
    if not algorithm or algorithm[0][0] != TAG_OID or der[algorithm[0][2]:algorithm[0][3]] != SHA256_WITH_RSA:
        raise DerError("certificate is not signed with SHA-256 and RSA")
    bits = der[parts[2][2]:parts[2][3]]
    if not bits or bits[0] != 0:
        raise DerError("signature BIT STRING has unused bits")
    fields = children(der, parts[0][2], parts[0][3])
    if fields and fields[0][0] == TAG_VERSION:
        fields = fields[1:]
    # serial, signature, issuer, validity, subject, subjectPublicKeyInfo
    if len(fields) < 6 or fields[5][0] != TAG_SEQUENCE:
        raise DerError("certificate has no subjectPublicKeyInfo")
    spki = der[fields[5][1]:fields[5][3]]
    return spki, tbs, bits[1:]


def _tlv(tag, value):
    length = len(value)
    if length < 0x80:
        head = bytes([length])
    else:
        raw = length.to_bytes((length.bit_length() + 7) // 8, "big")
        head = bytes([0x80 | len(raw)]) + raw
    return bytes([tag]) + head + value


def _utc(moment):
    return _tlv(TAG_UTC_TIME, moment.strftime("%y%m%d%H%M%SZ").encode("ascii"))


def build_certificate(private_key, now=None):
    """The certificate the client makes for its key pair, as DER."""
    now = now or datetime.datetime.now(datetime.timezone.utc)
    algorithm = _tlv(TAG_SEQUENCE, _tlv(TAG_OID, SHA256_WITH_RSA) + _tlv(TAG_NULL, b""))
    tbs = _tlv(TAG_SEQUENCE,
               _tlv(TAG_VERSION, _tlv(TAG_INTEGER, b"\x01"))
               + _tlv(TAG_INTEGER, b"\x00")
               + algorithm
               + _tlv(TAG_SEQUENCE, b"")
               + _tlv(TAG_SEQUENCE, _utc(now) + _utc(now + datetime.timedelta(seconds=31536000)))
               + _tlv(TAG_SEQUENCE, b"")
               + crypto.public_der(private_key))
    signature = crypto.sign_sha256(private_key, tbs)
    return _tlv(TAG_SEQUENCE, tbs + algorithm + _tlv(TAG_BIT_STRING, b"\x00" + signature))
