// Applies the actions in order and answers each one's outcome. Only a click raises events of the page.
// Every element is found before the first change: a change of a value can make the page's child lists
// slow to walk, and the paths are those of the page as it was read.
// Each action comes as a row: frame, path, tag, kind, text, checked, index.
function actionOf(row) {
    return {frame: row[0], path: row[1], tag: row[2], kind: row[3], text: row[4], checked: row[5], index: row[6]};
}

var actions = request.actions.map(actionOf);

function isChoice(element) {
    return tagOf(element) === 'INPUT' && (element.type === 'checkbox' || element.type === 'radio');
}

// The values belong to one site: a document of any other origin, whatever the page has become since it
// was read, is not written.
function originOf(address) {
    try {
        return new URL(address).origin;
    } catch (e) {
        return '';
    }
}

var site = originOf(request.site);
var finders = new Map();

// The elements of the document's kept description (see Snapshot.js) by their paths, as long as nothing in
// its markup changed since it was read: then each path still leads to the element it names there.
function describedElements(doc) {
    var kept = programState().descriptions;
    var entry = kept ? kept.get(doc) : null;
    if (!entry || entry.changed)
        return null;
    if (entry.observer.takeRecords().length > 0) {
        entry.changed = true;
        entry.observer.disconnect();
        return null;
    }
    return entry.byPath;
}

function finderOf(frame) {
    var doc = documentOfFrame(frame);
    if (!doc)
        return 'noDocument';
    if (site === '' || site === 'null' || doc.location.origin !== site)
        return 'otherSite';
    var walk = elementFinder(doc);
    var described = describedElements(doc);
    if (!described)
        return walk;
    return function (path) {
        return described.get(path) || walk(path);
    };
}

function target(action) {
    var frame = Number(action.frame);
    if (!finders.has(frame))
        finders.set(frame, finderOf(frame));
    var find = finders.get(frame);
    if (typeof find === 'string')
        return find;
    var element = find(String(action.path));
    if (!element || (action.tag && upper(action.tag) !== tagOf(element)))
        return 'noElement';
    return element;
}

function apply(action, element) {
    if (typeof element === 'string')
        return element;
    if (!element.isConnected)
        return 'noElement';
    var tag = tagOf(element);
    var index = Number(action.index);
    switch (action.kind) {
    case 'setValue':
        if (tag !== 'INPUT' && tag !== 'TEXTAREA' && tag !== 'SELECT')
            return 'notApplicable';
        element.value = String(action.text);
        return 'done';
    case 'setChecked':
        if (!isChoice(element))
            return 'notApplicable';
        element.checked = action.checked === true;
        return 'done';
    case 'selectIndex':
        if (tag !== 'SELECT' || !(index >= -1 && index < element.options.length))
            return 'notApplicable';
        element.selectedIndex = index;
        return 'done';
    case 'selectOption':
        if (tag !== 'SELECT' || !(index >= 0 && index < element.options.length))
            return 'notApplicable';
        element.options[index].selected = true;
        return 'done';
    case 'click':
        if (typeof element.click !== 'function')
            return 'notApplicable';
        element.click();
        return 'done';
    }
    return 'failed';
}

// What an element holds once every action is done: the program reads back what it wrote from this answer
// instead of reading the whole page again. Each result is a row of outcome, value, checked (1 or 0) and
// selectedIndex, the members at the end that hold their defaults left out.
var RESULT_DEFAULTS = ['', '', 0, -1];

function resultOf(outcome, action, element) {
    if (outcome !== 'done' || action.kind === 'click')
        return [outcome];
    return trimmed([outcome, String(element.value), element.checked === true ? 1 : 0,
                    tagOf(element) === 'SELECT' ? element.selectedIndex : -1], RESULT_DEFAULTS);
}

var targets = actions.map(function (action) {
    try {
        return target(action);
    } catch (e) {
        return 'failed';
    }
});
var outcomes = actions.map(function (action, i) {
    try {
        return apply(action, targets[i]);
    } catch (e) {
        return 'failed';
    }
});
return JSON.stringify({
    results: outcomes.map(function (outcome, i) {
        return resultOf(outcome, actions[i], targets[i]);
    })
});
