// Start-up script of the demo game: the constructors the engine uses for the math values it hands
// to scripts. Each keeps its arguments as properties of the same names.

function JSVec2(x, y) {
    this.x = x;
    this.y = y;
}

function JSVec3(x, y, z) {
    this.x = x;
    this.y = y;
    this.z = z;
}

function JSAABB(min, max) {
    this.min = min;
    this.max = max;
}

function JSOBB(center, xAxis, yAxis, zAxis, extents) {
    this.center = center;
    this.xAxis = xAxis;
    this.yAxis = yAxis;
    this.zAxis = zAxis;
    this.extents = extents;
}

function JSRay(origin, direction) {
    this.origin = origin;
    this.direction = direction;
}

function JSRect(minX, minY, maxX, maxY) {
    this.minX = minX;
    this.minY = minY;
    this.maxX = maxX;
    this.maxY = maxY;
}

// The game's own saved values. The player keeps their text beside its settings: it asks
// SettingsToJSON for it when it saves, hands it back to JSONToSettings when it loads, and calls
// ResetSettings when its settings are reset. The demo has nothing of its own to keep yet.
var GameSettings = {};

function SettingsToJSON() {
    return JSON.stringify(GameSettings);
}

function JSONToSettings(text) {
    try {
        var loaded = JSON.parse(text);
        GameSettings = loaded !== null && typeof loaded === "object" ? loaded : {};
    } catch (e) {
        log("saved game settings are not JSON, using the defaults: " + e);
        GameSettings = {};
    }
}

function ResetSettings() {
    GameSettings = {};
}
