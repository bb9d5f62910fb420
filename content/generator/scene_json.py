"""Small builders for scene-file JSON objects, and the writer that lays the JSON out."""
import json


def mesh(name, mesh_name, material, position, scale, rotation=None, **extra):
    o = {"name": name, "position": position, "scale": scale}
    if rotation:
        o["rotation"] = rotation
    o["components"] = [
        {"type": "MeshFilter", "fields": {"mesh": mesh_name}},
        {"type": "MeshRenderer", "fields": {"materials": [material]}},
    ]
    o.update(extra)
    return o


def box(name, material, position, scale, **extra):
    return mesh(name, "Box", material, position, scale, **extra)


def rect(size, position=(0, 0), anchor=(0.5, 0.5), pivot=None):
    fields = {"size": list(size)}
    if list(anchor) != [0.5, 0.5]:
        fields["anchor"] = list(anchor)
        fields["pivot"] = list(pivot if pivot else anchor)
    if list(position) != [0, 0]:
        fields["anchoredPosition"] = list(position)
    return {"type": "UIRect", "fields": fields}


def label(id_, name, text, size, position=(0, 0), font=36, anchor=(0.5, 0.5), color="#ffffff", **extra):
    o = {"id": id_, "name": name, "components": [
        rect(size, position, anchor), {"type": "Text", "fields": {"text": text, "fontSize": font, "color": color}}]}
    o.update(extra)
    return o


def button(id_, name, text, size, position, on_click, anchor=(0.5, 0.5), color="#2a6fdb", font=34, key=None,
           **extra):
    fields = {"onClick": on_click}
    if key:
        fields["key"] = key  # the window's key that presses it
    o = {"id": id_, "name": name, "components": [
        rect(size, position, anchor), {"type": "Image", "fields": {"color": color}},
        {"type": "Button", "fields": fields}],
        "children": [label(id_ + "Label", "Label", text, size, font=font)]}
    o.update(extra)
    return o


def call(target, component, op, arg=None):
    b = {"target": target, "component": component, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def panel(id_, name, size, children, color="#101820e0"):
    return {"id": id_, "name": name, "active": False,
            "components": [rect(size), {"type": "Image", "fields": {"color": color}}], "children": children}


def pedal(id_, name, kind, text, position, anchor, size=(180, 180)):
    return {"id": id_, "name": name, "components": [
        rect(size, position, anchor), {"type": "Image", "fields": {"color": "#101820a0", "sprite": "Rounded"}},
        {"type": "PedalButton", "fields": {"kind": kind}}],
        "children": [label(id_ + "Label", "Label", text, size, font=32)]}


def compact(value, indent=0, width=118):
    """JSON with short arrays and objects on one line, longer ones broken up."""
    one = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    if len(one) + indent <= width or not isinstance(value, (list, dict)) or not value:
        return one
    pad = " " * (indent + 2)
    if isinstance(value, list):
        items = [pad + compact(v, indent + 2, width) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + compact(v, indent + 2, width) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
