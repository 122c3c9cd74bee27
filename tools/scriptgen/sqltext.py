"""SQL literals as the scripts write them."""


class Raw:
    """A value written into the statement as it is (a function call, an expression)."""

    def __init__(self, text):
        self.text = text


def q(text):
    return "'" + text.replace("'", "''") + "'"


def sql_value(v):
    if v is None:
        return "NULL"
    if isinstance(v, Raw):
        return v.text
    if isinstance(v, (int, float)):
        return str(v)
    return q(v)
