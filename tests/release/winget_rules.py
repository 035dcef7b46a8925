"""winget's checks of a multi-file manifest, as its validation (winget validate, and the community
repository's pipeline, which runs the same code with full validation) makes them, for what a
file can show: the JSON schema of the manifest's version, the schema header, the consistency of
the three files, the field names, and the rules on installers that winget adds to the schema.
Beside them, two faults that winget accepts but a user meets: a field that winget's install does
not use as written, and installation notes beyond the bound that winget's schemas first set.

errors({file name: text}) gives a list of (rule, detail), empty when winget would accept the
files without an error or a warning and its install would do what they say.
"""

import json
import pathlib
import re

import jsonschema
import yaml

SCHEMAS = pathlib.Path(__file__).resolve().parent / "schemas"
# The fields that winget reads as numbers or booleans; every other scalar is a string to it,
# whatever YAML would make of it (a date, a number).
TYPED_FIELDS = {"InstallerSuccessCodes": int, "InstallerReturnCode": int,
                "InstallerAbortsTerminal": bool, "InstallLocationRequired": bool,
                "RequireExplicitUpgrade": bool, "DisplayInstallWarnings": bool,
                "DownloadCommandProhibited": bool, "ArchiveBinariesDependOnPath": bool}
MANIFEST_TYPES = {"singleton", "version", "installer", "defaultLocale", "locale", "merged"}
ARCHITECTURES = {"x86", "x64", "arm", "arm64", "neutral"}
# winget prints InstallationNotes after every install. Its schemas held them to 256 characters
# from manifest 1.2.0, which brought them, to 1.4.0; 1.5.0 allowed 10000 for packages that need
# more. Ours keep to the first bound.
INSTALLATION_NOTES_LIMIT = 256
BCP47 = re.compile(r"^([a-zA-Z]{2,3}|[iI]-[a-zA-Z]+|[xX]-[a-zA-Z]{1,8})(-[a-zA-Z0-9]{1,8})*$")


def schema(kind, version):
    path = SCHEMAS / f"manifest.{kind}.{version}.json"
    return json.loads(path.read_text(encoding="utf-8")) if path.is_file() else None


def to_json(node, errors, name, kind=str):
    """A YAML node as winget turns it into JSON for its schema check; duplicate keys noted."""
    if isinstance(node, yaml.MappingNode):
        result = {}
        for key_node, value_node in node.value:
            key = key_node.value
            if key in result:
                errors.append(("FieldDuplicate", f"{name}: {key}"))
            result[key] = to_json(value_node, errors, name, TYPED_FIELDS.get(key, str))
        return result
    if isinstance(node, yaml.SequenceNode):
        return [to_json(item, errors, name, kind) for item in node.value]
    if node.tag == "tag:yaml.org,2002:null" and node.value in ("", "~", "null"):
        return None
    if kind is bool:
        return node.value.lower() in ("true", "yes", "on")
    if kind is int:
        return int(node.value)
    return node.value


def schema_header(text):
    """The comment line that holds yaml-language-server, before the document's first key."""
    for line in text.splitlines():
        stripped = line.strip()
        if stripped and not stripped.startswith("#"):
            return None
        if stripped.startswith("#") and "yaml-language-server" in line:
            return stripped
    return None


def header_errors(name, text, manifest):
    """The schema header: present, naming this manifest's type and version, and the address of
    that schema (its $id, in any case)."""
    header = schema_header(text)
    if header is None:
        return [("SchemaHeaderNotFound", name)]
    try:
        value = yaml.safe_load(header[1:].strip())["yaml-language-server"]
    except (yaml.YAMLError, TypeError, KeyError):
        return [("InvalidSchemaHeader", name)]
    found = re.search(r"winget-manifest\.(\w+)\.([\d\.]+)\.schema\.json$", str(value))
    if not found:
        return [("SchemaHeaderUrlPatternMismatch", name)]
    errors = []
    if found.group(1) != manifest.get("ManifestType"):
        errors.append(("SchemaHeaderManifestTypeMismatch", name))
    if found.group(2) != manifest.get("ManifestVersion"):
        errors.append(("SchemaHeaderManifestVersionMismatch", name))
    document = schema(manifest.get("ManifestType"), manifest.get("ManifestVersion")) or {}
    if ("$schema=" + document.get("$id", "")).lower() != str(value).lower():
        errors.append(("SchemaHeaderUrlPatternMismatch", name))
    return errors


def field_errors(name, fields, known):
    """Field names as winget matches them: case-insensitively, then reported when not written
    as the schema spells them, and as unknown (a warning) when the schema has no such field."""
    errors = []
    for field in fields:
        spelled = next((k for k in known if k.lower() == field.lower()), None)
        if spelled is None:
            errors.append(("FieldUnknown", f"{name}: {field}"))
        elif spelled != field:
            errors.append(("FieldIsNotPascalCase", f"{name}: {field}"))
    return errors


def escapes(path):
    parts = re.split(r"[\\/]", path)
    return path.startswith(("/", "\\")) or ":" in path or ".." in parts


def installer_errors(installer):
    """What winget's ValidateManifest adds for one installer (the merged fields of the file and
    of its entry in Installers)."""
    errors = []
    base = installer.get("InstallerType")
    nested = installer.get("NestedInstallerType")
    effective = nested if base == "zip" else base
    if installer.get("Architecture") not in ARCHITECTURES:
        errors.append(("InvalidFieldValue", "Architecture"))
    if not installer.get("InstallerUrl"):
        errors.append(("RequiredFieldMissing", "InstallerUrl"))
    if not installer.get("InstallerSha256"):
        errors.append(("RequiredFieldMissing", "InstallerSha256"))
    commands = installer.get("Commands") or []
    if base == "portable":
        if len(commands) > 1:
            errors.append(("ExceededCommandsLimit", ", ".join(commands)))
        if commands and escapes(commands[0]):
            errors.append(("PortableCommandAliasEscapesDirectory", "Commands"))
    if effective == "portable":
        if len(installer.get("AppsAndFeaturesEntries") or []) > 1:
            errors.append(("ExceededAppsAndFeaturesEntryLimit", ""))
        if installer.get("Scope") is not None:
            errors.append(("ScopeNotSupported", installer["Scope"]))
    if base == "zip":
        files = installer.get("NestedInstallerFiles") or []
        if nested is None:
            errors.append(("RequiredFieldMissing", "NestedInstallerType"))
        if not files:
            errors.append(("RequiredFieldMissing", "NestedInstallerFiles"))
        if nested not in ("portable", "font") and len(files) != 1:
            errors.append(("ExceededNestedInstallerFilesLimit", "NestedInstallerFiles"))
        paths, aliases = set(), set()
        for entry in files:
            path = entry.get("RelativeFilePath") or ""
            alias = entry.get("PortableCommandAlias") or ""
            if not path:
                errors.append(("RequiredFieldMissing", "RelativeFilePath"))
                continue
            if escapes(path):
                errors.append(("RelativeFilePathEscapesDirectory", path))
            if path.lower() in paths:
                errors.append(("DuplicateRelativeFilePath", path))
            paths.add(path.lower())
            if alias and escapes(alias):
                errors.append(("PortableCommandAliasEscapesDirectory", alias))
            if alias and alias.lower() in aliases:
                errors.append(("DuplicatePortableCommandAlias", alias))
            aliases.add(alias.lower())
            if nested == "portable" and pathlib.PurePosixPath(path).suffix.lower() != ".exe":
                errors.append(("InvalidPortableFiletype", path))
    return errors


def install_errors(installer):
    """What winget's portable install would not do as one installer says. An archive's portable
    is started through a link in winget's Links folder, named by its PortableCommandAlias; with
    ArchiveBinariesDependOnPath winget puts the package's folder on PATH instead and makes no
    link, so an alias there names no command."""
    if installer.get("InstallerType") != "zip" or not installer.get("ArchiveBinariesDependOnPath"):
        return []
    return [("PortableCommandAliasUnused", entry["PortableCommandAlias"])
            for entry in installer.get("NestedInstallerFiles") or []
            if entry.get("PortableCommandAlias")]


def errors(files):
    """All of winget's errors and warnings for the three files of one package version, and the
    faults of its install above."""
    found = []
    manifests = {}
    for name, text in files.items():
        node = yaml.compose(text)
        manifest = to_json(node, found, name) if node is not None else {}
        kind = manifest.get("ManifestType")
        for field in ("PackageIdentifier", "PackageVersion", "ManifestVersion"):
            if field not in manifest:
                found.append(("RequiredFieldMissing", f"{name}: {field}"))
        if kind not in MANIFEST_TYPES:
            found.append(("InvalidFieldValue", f"{name}: ManifestType {kind}"))
            continue
        if kind in manifests:
            found.append(("DuplicateMultiFileManifestType", f"{name}: {kind}"))
        manifests[kind] = (name, text, manifest)
    for kind in ("version", "installer", "defaultLocale"):
        if kind not in manifests:
            found.append(("IncompleteMultiFileManifest", kind))
    if found:
        return found

    first = next(iter(manifests.values()))[2]
    for kind, (name, text, manifest) in manifests.items():
        for field in ("PackageIdentifier", "PackageVersion", "ManifestVersion"):
            if manifest[field] != first[field]:
                found.append(("InconsistentMultiFileManifestFieldValue", f"{name}: {field}"))
        document = schema(kind, manifest["ManifestVersion"])
        if document is None:
            found.append(("UnsupportedManifestVersion", f"{name}: {manifest['ManifestVersion']}"))
            continue
        validator = jsonschema.Draft7Validator(document, format_checker=jsonschema.FormatChecker())
        for error in validator.iter_errors(manifest):
            found.append(("SchemaError", f"{name}: {'/'.join(map(str, error.path))}: "
                                         f"{error.message}"))
        found += field_errors(name, manifest, document["properties"])
        # Schema headers are checked from manifest version 1.7 on.
        if tuple(map(int, manifest["ManifestVersion"].split("."))) >= (1, 7):
            found += header_errors(name, text, manifest)

    version = manifests["version"][2]
    locale = manifests["defaultLocale"][2]
    if version.get("DefaultLocale") != locale.get("PackageLocale"):
        found.append(("InconsistentMultiFileManifestDefaultLocale", locale.get("PackageLocale")))
    if not BCP47.match(str(locale.get("PackageLocale"))):
        found.append(("InvalidBcp47Value", "PackageLocale"))
    notes = locale.get("InstallationNotes") or ""
    if len(notes) > INSTALLATION_NOTES_LIMIT:
        found.append(("InstallationNotesTooLong", f"{len(notes)} characters"))
    package_version = str(version["PackageVersion"])
    if package_version.startswith(("< ", "> ")):
        found.append(("ApproximateVersionNotAllowed", package_version))

    installer_file = manifests["installer"][2]
    document = schema("installer", installer_file["ManifestVersion"])
    installer_fields = document["definitions"]["Installer"]["properties"]
    urls, hashes = {}, {}
    for entry in installer_file.get("Installers") or []:
        found += field_errors(manifests["installer"][0], entry, installer_fields)
        # An entry takes the file's fields where it has none of its own.
        merged = {key: value for key, value in installer_file.items() if key in installer_fields}
        merged.update(entry)
        found += installer_errors(merged)
        found += install_errors(merged)
        url, digest = merged.get("InstallerUrl"), str(merged.get("InstallerSha256", "")).lower()
        if url in urls and urls[url] != digest:
            found.append(("InconsistentInstallerHash", url))
        if digest in hashes and hashes[digest] != url:
            found.append(("DuplicateInstallerHash", digest))
        urls.setdefault(url, digest)
        hashes.setdefault(digest, url)
    return found
