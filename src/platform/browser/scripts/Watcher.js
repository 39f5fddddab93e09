// Placed in every top document as it is created. It tells the program when a frame has loaded and,
// while the program watches the page, reports clicks, drop-down changes, drops and unloads in the top
// document and in every frame it can read. The page's own handlers stay as they are: these listeners
// sit beside them. Only the top document has the channel, so the frames' documents are watched from here.
// Only what the browser itself raises counts (isTrusted): events a page's script makes up are not the
// user's.

var bridge = null;
var watching = false;
var waiting = [];
var hooked = new WeakSet();

function send(record) {
    if (bridge)
        bridge.report(JSON.stringify(record));
    else
        waiting.push(record);
}

function holdsTypedText(element) {
    var tag = tagOf(element);
    if (tag === 'TEXTAREA')
        return true;
    return tag === 'INPUT' && ['text', 'password', 'email', 'search', 'tel', 'url'].indexOf(element.type) !== -1;
}

function onAction(event, frame, doc) {
    var element = event.target;
    if (!watching || !event.isTrusted || !element || element.nodeType !== 1)
        return;
    if (event.type === 'change' && tagOf(element) !== 'SELECT')
        return;
    // The box that receives a drop holds only the dropped text afterwards. Emptying a box that held text
    // takes the browser's drop point away with the old text, so the dropped text is put in here then,
    // unless the page took the drop itself.
    if (event.type === 'drop' && holdsTypedText(element)) {
        var dropped = event.dataTransfer ? event.dataTransfer.getData('text/plain') : '';
        element.value = '';
        setTimeout(function () {
            if (element.value === '' && !event.defaultPrevented)
                element.value = dropped;
        }, 0);
    }
    var describe = describer(doc);
    send({kind: event.type, frame: frame, address: doc.URL, element: describe.element(element), cells: describe.cells(),
          ancestors: describe.ancestors});
}

function hook(frameWindow, frame) {
    var doc;
    try {
        doc = frameWindow.document;
        if (!doc || hooked.has(doc))
            return;
    } catch (e) {
        return; // another site's page
    }
    hooked.add(doc);
    ['click', 'change', 'drop'].forEach(function (type) {
        doc.addEventListener(type, function (event) {
            onAction(event, frame, doc);
        }, true);
    });
    frameWindow.addEventListener('pagehide', function (event) {
        if (watching && event.isTrusted)
            send({kind: 'unload', frame: frame, address: doc.URL});
    }, true);
}

function frameNumber(frameElement) {
    for (var i = 0; i < window.frames.length; ++i) {
        if (window.frames[i] === frameElement.contentWindow)
            return i + 1;
    }
    return -1;
}

document.addEventListener('load', function (event) {
    var tag = tagOf(event.target);
    if (!event.isTrusted || (tag !== 'IFRAME' && tag !== 'FRAME'))
        return;
    var frame = frameNumber(event.target);
    if (frame < 0)
        return;
    var readable = documentOfFrame(frame);
    hook(event.target.contentWindow, frame);
    send({kind: 'frameLoad', frame: frame, address: readable ? readable.URL : event.target.src});
}, true);

hook(window, 0);

// The program switches watching through the channel's property, which also reaches documents created
// later, and through this call, which reaches the current document before any later script of the program.
programState().setWatching = function (on) {
    watching = on === true;
};

new QWebChannel(qt.webChannelTransport, function (channel) {
    bridge = channel.objects.tarvikBridge;
    watching = bridge.watching;
    bridge.watchingChanged.connect(function () {
        watching = bridge.watching;
    });
    waiting.splice(0).forEach(send);
});
